# Doxygen's input filter: reads a header's plain // comments as its documentation,
# line for line, so that a warning names the header's own line.
# - The comment at the top of a header says what the file holds: it documents the file
#   (and "#pragma once" gives its line to that, so every header gets a page).
# - A comment just above a declaration (or a #define) documents it. One followed by a
#   blank line, an #include or a closing brace is about what comes next in general (a
#   group's heading, why an include is there) and stays a plain comment.
# - A comment after a member or an enumerator on its own line documents that one.
# In all of them two dashes stay two dashes (the options: --attach), not Markdown's dash;
# Doxygen leaves a text in double quotes as it is.
function as_doc(line, mark,   out, quoted, i, c) {
  sub(/\/\/ ?/, mark, line)
  for (i = 1; i <= length(line); i++) {
    c = substr(line, i, 1)
    if (c == "\"") quoted = !quoted
    if (!quoted && substr(line, i, 2) == "--") { out = out "\\--"; i++; continue }
    out = out c
  }
  return out
}
function flush(following,   i, doc) {
  doc = following !~ /^[ \t]*($|#[ \t]*include|})/
  for (i = 1; i <= n; i++) print(doc ? as_doc(block[i], "/// ") : block[i])
  n = 0
}
NR == 1 && /^#pragma once/ { print "/// \\file"; top = 1; next }
/^[ \t]*\/\/([^\/]|$)/ {
  if (top) { print as_doc($0, "/// "); next }
  block[++n] = $0
  next
}
{
  top = 0
  flush($0)
  if (match($0, /[;,][ \t]+\/\/ /))
    $0 = substr($0, 1, RSTART) as_doc(substr($0, RSTART + 1), "///< ")
  print
}
END { flush("") }
