# cmake -DSOURCE=<folder> -DDESTINATION=<folder> -P CopyNewerFiles.cmake
# Copies each file of SOURCE into DESTINATION when it is missing there or when the source is
# strictly newer, keeping its time, so a copy the user changed (and so made newer) stays.
# Files that only DESTINATION has are left alone.
file(MAKE_DIRECTORY ${DESTINATION})
file(GLOB names LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(name IN LISTS names)
    set(from ${SOURCE}/${name})
    set(to ${DESTINATION}/${name})
    # IS_NEWER_THAN holds for equal times too; asked both ways, it tells strictly newer.
    if(NOT EXISTS ${to} OR (${from} IS_NEWER_THAN ${to} AND NOT ${to} IS_NEWER_THAN ${from}))
        file(COPY ${from} DESTINATION ${DESTINATION})
    endif()
endforeach()
