# Debian package staging: run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the tree
# installed for the package, before it is packed.  It does what Debian's
# packaging helpers do to an installed tree: the licence becomes the
# package's copyright file, the manual pages are compressed with gzip -9n
# (a .so page becomes a link to the page it names), and a native package's
# changelog is written.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
set(man1 "${root}/share/man/man1")

find_program(GZIP gzip REQUIRED)
function(gzip_file path)
  execute_process(COMMAND ${GZIP} -9nf "${path}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${path} failed")
  endif()
endfunction()

file(RENAME "${doc}/LICENSE" "${doc}/copyright")

file(GLOB pages "${man1}/*.1")
foreach(page ${pages})
  file(STRINGS "${page}" first LIMIT_COUNT 1)
  if(first MATCHES "^\\.so man1/(.*)$")
    file(REMOVE "${page}")
    get_filename_component(name "${page}" NAME)
    file(CREATE_LINK "${CMAKE_MATCH_1}.gz" "${man1}/${name}.gz" SYMBOLIC)
  else()
    gzip_file("${page}")
  endif()
endforeach()

# The date is the release's (the source's last commit, SOURCE_DATE_EPOCH as
# Debian sets it), so that the same sources make the same package.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  set(epoch ${CPACK_CLW_SOURCE_EPOCH})
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
     "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
gzip_file("${doc}/changelog")
