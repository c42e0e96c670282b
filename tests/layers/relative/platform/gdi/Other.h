// A GDI header.
