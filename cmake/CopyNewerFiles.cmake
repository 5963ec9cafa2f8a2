# cmake -DSOURCE=<folder> -DDESTINATION=<folder> -P CopyNewerFiles.cmake
# Copies each file of SOURCE into DESTINATION when it is missing there or when the source is
# strictly newer, keeping its time, so a copy the user changed (and so made newer) stays.
# Files that only DESTINATION has are left alone.
file(MAKE_DIRECTORY ${DESTINATION})
file(GLOB names LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name IN LISTS names)
    # IS_NEWER_THAN holds for a missing copy and for equal times too; file(COPY) then skips a
    # copy whose time equals the source's.
    if(${SOURCE}/${name} IS_NEWER_THAN ${DESTINATION}/${name})
        file(COPY ${SOURCE}/${name} DESTINATION ${DESTINATION})
    endif()
endforeach()
