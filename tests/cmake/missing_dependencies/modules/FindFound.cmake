# Found, yet without the target of the component asked for.
set(Found_FOUND TRUE)
