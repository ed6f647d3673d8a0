#!/bin/sh
# Doxygen's input filter for the headers (docs/Doxyfile.in): their comments are plain // lines,
# which it reads as documentation comments of what follows them.
exec sed -E 's#^( *)//( |$)#\1///\2#' "$1"
