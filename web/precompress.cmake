# Run last on the put-together site: writes FILE.gz beside each file that compresses, for a host
# to send to browsers that accept gzip (scripts/web/serve.py does). The images are compressed
# already.
file(GLOB files ${SITE}/*.html ${SITE}/*.js ${SITE}/*.wasm ${SITE}/*.data ${SITE}/*.webmanifest
    ${SITE}/listen/*.js ${SITE}/listen/*.wasm ${SITE}/listen/model/*.dict
    ${SITE}/listen/model/en-us/*)
list(FILTER files EXCLUDE REGEX "\\.gz$")
foreach(file IN LISTS files)
    execute_process(COMMAND gzip -9 -n -k -f ${file} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip could not compress ${file}")
    endif()
endforeach()
