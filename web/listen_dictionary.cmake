# Writes OUT: the entries of DICTIONARY (a PocketSphinx pronouncing dictionary) for the words the
# game listens for, read from the game's own list of them in WORDS_HEADER, so that the browser
# downloads a few lines instead of the whole dictionary. Fails when a word has no entry.
file(STRINGS ${WORDS_HEADER} lines REGEX "^ +{\"[a-z]+\", ")
set(entries "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^ +{\"([a-z]+)\".*" "\\1" word "${line}")
    file(STRINGS ${DICTIONARY} found REGEX "^${word}(\\([0-9]+\\))? ")
    if(NOT found)
        message(FATAL_ERROR "${DICTIONARY} has no entry for \"${word}\"")
    endif()
    foreach(entry IN LISTS found)
        string(APPEND entries "${entry}\n")
    endforeach()
endforeach()
if(NOT entries)
    message(FATAL_ERROR "${WORDS_HEADER} names no words to listen for")
endif()
file(WRITE ${OUT} "${entries}")
