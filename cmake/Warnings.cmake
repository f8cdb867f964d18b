# Warnings are on for every target of the project and must stay clean with g++ and clang.
set(QUENTARO_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
option(QUENTARO_WERROR "Treat warnings as errors" ON)
if(QUENTARO_WERROR)
  list(APPEND QUENTARO_WARNINGS -Werror)
endif()

# quentaro_target(<target>): the project's compile settings for one of its own targets.
function(quentaro_target target)
  target_compile_options(${target} PRIVATE ${QUENTARO_WARNINGS})
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()
