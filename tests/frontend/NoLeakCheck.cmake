# Read by CTest after the discovered frontend tests: they run without the leak check.
set_tests_properties(${frontend_tests_TESTS} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
