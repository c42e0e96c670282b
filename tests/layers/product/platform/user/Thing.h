// A USER header.
