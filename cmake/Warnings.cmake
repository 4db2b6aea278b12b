# Warnings for our own code; dependencies are included as system headers.
function(korvell_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KORVELL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
option(KORVELL_WERROR "Treat warnings in our own code as errors" ON)
