# qel_feature_bench(<target> <source> <module library>): a feature module's
# benchmark with its own side on a data folder (tools/datagen's folder
# context, the tests' helpers) and SQLite as the peer.
include_guard(DIRECTORY)
find_package(SQLite3 REQUIRED)

function(qel_feature_bench target source module)
  add_executable(${target} ${source} ${PROJECT_SOURCE_DIR}/tools/datagen/folder_context.cc)
  target_include_directories(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/tools/datagen ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE
    ${module} qel_trade qel_shell qel_data qel_expr SQLite::SQLite3)
endfunction()
