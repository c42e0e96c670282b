// An entry point.
