// A fixture of the README map check.
