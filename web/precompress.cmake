# Run last on the put-together site: writes FILE.gz beside each file that compresses, for a host
# to send to browsers that accept gzip (scripts/web/serve.py does), with ZOPFLI (a gzip stream any
# browser reads, only packed harder). The images are compressed already.
file(GLOB files ${SITE}/*.html ${SITE}/*.js ${SITE}/*.wasm ${SITE}/*.data ${SITE}/*.webmanifest)
foreach(file IN LISTS files)
    execute_process(COMMAND ${ZOPFLI} --gzip -c ${file} OUTPUT_FILE ${file}.gz RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "zopfli could not compress ${file}")
    endif()
endforeach()
