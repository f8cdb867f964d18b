# Warnings are on for every target of the project and must stay clean with g++ and clang, at
# every optimisation level. They are errors only where the project builds itself (the Makefile,
# CI and the landing script turn QUENTARO_WERROR on): another compiler version may warn where
# this one does not, and that must not stop someone else's build.
set(QUENTARO_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
option(QUENTARO_WERROR "Treat warnings as errors (the project's own builds turn this on)" OFF)
if(QUENTARO_WERROR)
  list(APPEND QUENTARO_WARNINGS -Werror)
endif()

# quentaro_target(<target>): the project's compile settings for one of its own targets.
function(quentaro_target target)
  target_compile_options(${target} PRIVATE ${QUENTARO_WARNINGS})
  target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()
