# Writes OUTPUT, a C++ file defining `std::string_view tandor::FUNCTION()` that
# returns the text of INPUT. Run as:
#   cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -P this-file
file(READ "${INPUT}" text)
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.\n#include <string_view>\n\nnamespace tandor {\n\nstd::string_view ${FUNCTION}() {\n  return R\"tandortext(${text})tandortext\";\n}\n\n}  // namespace tandor\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
