// Included from above: allowed.
