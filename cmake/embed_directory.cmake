# tandor_embed_directory(OUTPUT <file.cpp> DIRECTORY <dir> FUNCTION <ns::name>
#                        [DEPENDS <files or targets>...])
#
# Adds a build step that runs tandor_embed_files on DIRECTORY and writes OUTPUT,
# a C++ source defining FUNCTION() over the directory's files. DEPENDS lists what
# must re-run the step when it changes (the directory's files, or a stamp of the
# step that produces them), since files added to DIRECTORY are not seen otherwise.
function(tandor_embed_directory)
  cmake_parse_arguments(ARG "" "OUTPUT;DIRECTORY;FUNCTION" "DEPENDS" ${ARGN})
  get_filename_component(output_dir "${ARG_OUTPUT}" DIRECTORY)
  file(MAKE_DIRECTORY "${output_dir}")
  add_custom_command(
    OUTPUT "${ARG_OUTPUT}"
    COMMAND tandor_embed_files "${ARG_DIRECTORY}" "${ARG_OUTPUT}" "${ARG_FUNCTION}"
    DEPENDS tandor_embed_files ${ARG_DEPENDS}
    COMMENT "Embedding ${ARG_DIRECTORY}"
    VERBATIM)
endfunction()
