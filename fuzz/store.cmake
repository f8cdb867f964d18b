# The reader and writer under the fuzzer; the fuzz build instruments every library.
quentaro_fuzzer(fuzz_alert_file
  SOURCES fuzz_alert_file.cpp
  LIBS quentaro_store quentaro_textform)

quentaro_seed_maker(fuzz_alert_file
  SOURCES make_seeds_fuzz_alert_file.cpp
  LIBS quentaro_sample_builder)

# The JSON form's import under the fuzzer, on arbitrary text: what it accepts writes, reads back
# and comes through export and import again unchanged.
quentaro_fuzzer(fuzz_textform_import
  SOURCES fuzz_textform_import.cpp
  LIBS quentaro_store quentaro_textform)

quentaro_seed_maker(fuzz_textform_import
  SOURCES make_seeds_fuzz_textform_import.cpp
  LIBS quentaro_sample_builder quentaro_textform)

configure_file(fuzz_textform_import.dict ${CMAKE_BINARY_DIR}/fuzz/fuzz_textform_import.dict
  COPYONLY)
