# cmake -D OUTPUT=<file> -D INPUTS=<file;file...> -P concatenate.cmake
# Joins message sources into one, each ending in a line end, so the compiler reads them as one.
file(WRITE ${OUTPUT} "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} text)
  file(APPEND ${OUTPUT} "${text}")
  if(NOT text MATCHES "\n$")
    file(APPEND ${OUTPUT} "\n")
  endif()
endforeach()
