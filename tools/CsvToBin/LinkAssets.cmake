# Makes every entry of the source assets folder appear in the build's assets folder (beside the built data file).
# Run as: cmake -DSRC=<source assets> -DDST=<build assets> -P LinkAssets.cmake
file(MAKE_DIRECTORY ${DST})
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(name ${entries})
  # The built data file is the build's own; a stale copy in the source tree must not shadow it.
  if(name STREQUAL "ld.bin")
    continue()
  endif()
  if(NOT EXISTS ${DST}/${name} AND NOT IS_SYMLINK ${DST}/${name})
    file(CREATE_LINK ${SRC}/${name} ${DST}/${name} RESULT failed SYMBOLIC)
    if(failed)
      file(COPY ${SRC}/${name} DESTINATION ${DST})
    endif()
  endif()
endforeach()
