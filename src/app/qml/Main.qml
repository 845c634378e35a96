// The window the client starts with.
Application {}
