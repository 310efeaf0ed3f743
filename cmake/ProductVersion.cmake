# Embeds the project's version in a deliverable: a section "corvane_version" holding the
# version text, which platform::ReadProductVersion reads from the file without loading it.
# The symbol is local, so the libraries' export lists stay as they are.
function(corvane_embed_version target)
  set(source ${CMAKE_BINARY_DIR}/version/${target}_version.c)
  file(CONFIGURE OUTPUT ${source} CONTENT
"__attribute__((used, retain, section(\"corvane_version\")))
static const char product_version[] = \"${PROJECT_VERSION}\";
")
  target_sources(${target} PRIVATE ${source})
endfunction()
