set(Present_FOUND TRUE)
add_library(Present::Present INTERFACE IMPORTED)
