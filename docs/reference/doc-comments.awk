# Doxygen's input filter for the toolkit's headers, which are commented in
# plain // comments: it reads them as documentation comments.
#  - The comment that opens a header (before its first #include or
#    declaration) describes the file.
#  - A comment on lines of its own describes the declaration right below it;
#    one followed by a blank line, an #include, a namespace or a closing brace
#    describes nothing and stays a plain comment.
#  - A comment after a declaration on the same line describes that declaration.
BEGIN { opening = 1; held = 0 }

# A backslash in a comment ("\r", "\" in a path) is text, not a command.
function escaped(text) {
    gsub(/\\/, "\\\\\\\\", text)
    return text
}

# Writes the held comment lines: as documentation of what follows, or as they were.
function release(asDocumentation, i, line) {
    for (i = 1; i <= held; i++) {
        line = comment[i]
        if (asDocumentation) {
            sub(/\/\//, "///", line)
            line = escaped(line)
        }
        print line
    }
    held = 0
}

/^[[:space:]]*\/\// { comment[++held] = $0; next }

{
    if (held > 0) {
        if (opening) {
            print "/// \\file"
            release(1)
        } else {
            release($0 !~ /^[[:space:]]*$/ && $0 !~ /^[[:space:]]*(#|namespace|})/)
        }
    }
    if ($0 !~ /^#pragma once/ && $0 !~ /^[[:space:]]*$/) opening = 0
    # "int x; // what x is" and "kValue = 1, // what it means"
    if (match($0, /[;,][[:space:]]*\/\/ /)) {
        head = substr($0, 1, RSTART)
        rest = substr($0, RSTART + 1)
        sub(/\/\/ /, "///< ", rest)
        $0 = head escaped(rest)
    }
    print
}

END { release(0) }
