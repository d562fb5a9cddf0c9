# Doxygen's input filter: reads a header's plain // comments as its documentation,
# line for line, so that a warning names the header's own line.
# - The comment at the top of a header says what the file holds: it documents the file
#   (and "#pragma once" gives its line to that, so every header gets a page).
# - A comment just above a declaration (or a #define) documents it. One followed by an
#   #include or a closing brace stays a plain comment (why the include is there).
# - Inside a class (or a nested namespace), a comment followed by a blank line heads the
#   members after it, up to the next such heading or the closing brace: its first line
#   names the group, the rest says more about it.
#   Elsewhere such a comment is about what comes next in general and stays plain.
# - A comment after a member or an enumerator on its own line documents that one.
# In all of them two dashes stay two dashes (the options: --attach), not Markdown's dash;
# Doxygen leaves a text in double quotes as it is.
function text_of(line,   out, quoted, i, c) {
  sub(/^[ \t]*\/\/ ?/, "", line)
  for (i = 1; i <= length(line); i++) {
    c = substr(line, i, 1)
    if (c == "\"") quoted = !quoted
    if (!quoted && substr(line, i, 2) == "--") { out = out "\\--"; i++; continue }
    out = out c
  }
  return out
}
function indent_of(line) {
  match(line, /^[ \t]*/)
  return substr(line, 1, RLENGTH)
}
function as_doc(line, mark) { return indent_of(line) mark text_of(line) }
function flush(following,   i, doc, lead, ending) {
  if (n == 0) return
  if (following ~ /^[ \t]*$/ && depth >= 2) {
    lead = indent_of(block[1]) (grouped[depth] ? "/**@}*/ " : "") "/** \\name "
    for (i = 1; i <= n; i++) {
      ending = i == n ? " */" : ""
      print((i == 1 ? lead : indent_of(block[i]) " * ") text_of(block[i]) ending)
    }
    grouped[depth] = 1
    opening = 1
    n = 0
    return
  }
  doc = following !~ /^[ \t]*($|#[ \t]*include|})/
  for (i = 1; i <= n; i++) print(doc ? as_doc(block[i], "/// ") : block[i])
  n = 0
}
# The braces of a line of code, without its strings, characters and trailing comment.
function count_braces(line,   opened, closed) {
  gsub(/"([^"\\]|\\.)*"|'([^'\\]|\\.)*'/, "", line)
  sub(/\/\/.*/, "", line)
  opened = gsub(/{/, "{", line)
  closed = gsub(/}/, "}", line)
  return opened - closed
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
  if (opening && /^[ \t]*$/) { print "/**@{*/"; opening = 0; next }
  opening = 0
  if (/^[ \t]*}/ && grouped[depth]) { $0 = "/**@}*/ " $0; grouped[depth] = 0 }
  depth += count_braces($0)
  if (match($0, /[;,][ \t]+\/\/ /))
    $0 = substr($0, 1, RSTART) as_doc(substr($0, RSTART + 1), "///< ")
  print
}
END { flush("") }
