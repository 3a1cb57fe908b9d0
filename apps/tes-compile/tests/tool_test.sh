#!/usr/bin/env bash
# Runs tes-compile on documents made here (text in its encodings, RTF, HTML, PDF, DOCX, ODT): the
# words and phrases kept, their short forms in the glossary it writes, and the exit statuses.
set -u
tool=$1
glossary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'The quarterly report is late. Send the quarterly report to caf\xe9 owners.\n' >"$work/a.txt"
printf 'Another quarterly report for caf\xc3\xa9 owners.\n' >"$work/b.txt"
printf '{\\rtf1\\ansi The {\\b quarterly report} again.}' >"$work/c.rtf"
out=$("$tool" --settings 3,6,60,1,2,2,3 "$work/a.txt" "$work/b.txt" "$work/c.rtf" "$work/out.xglo") ||
  fail "tes-compile exits non-zero: $out"
grep -q "^words kept: 2$" <<<"$out" || fail "words: $out"
expected=$(printf '%s\n' $'q\tquarterly' $'r\treport' $'co\tcaf\xc3\xa9 owners' $'qr\tquarterly report' $'tqr\tthe quarterly report')
[ "$("$glossary" dump "$work/out.xglo")" = "$expected" ] || fail "dump: $("$glossary" dump "$work/out.xglo")"

# One sentence in each kind of document the compiler reads, made here: PDF, DOCX and ODT through
# their extractors, RTF, HTML and a Windows-1252 text. Counted by hand: six of each word (the filters
# ask for six, so each document must give its sentence); the words
# of six letters or more; the phrases of two words of four letters or more, or three words whose
# first and last have three letters or more.
docs="$work/docs"
mkdir -p "$docs"
python3 - "$docs" <<'PY'
import sys, zipfile
folder = sys.argv[1]
text = "The quarterly report for caf\u00e9 owners is late."
with zipfile.ZipFile(folder + "/a.docx", "w") as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>')
    z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:body></w:document>' % text)
with zipfile.ZipFile(folder + "/b.odt", "w") as z:
    z.writestr("mimetype", "application/vnd.oasis.opendocument.text", compress_type=zipfile.ZIP_STORED)
    z.writestr("content.xml", '<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text><text:p>%s</text:p></office:text></office:body></office:document-content>' % text)
stream = b"BT /F1 12 Tf 20 100 Td (The quarterly report for caf\\351 owners is late.) Tj ET"
objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"]
pdf, offsets = b"%PDF-1.4\n", []
for i, o in enumerate(objs):
    offsets.append(len(pdf)); pdf += b"%d 0 obj\n" % (i + 1) + o + b"\nendobj\n"
xref = len(pdf)
pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1) + b"".join(b"%010d 00000 n \n" % o for o in offsets)
pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
open(folder + "/c.pdf", "wb").write(pdf)
open(folder + "/d.rtf", "w").write("{\\rtf1\\ansi The {\\b quarterly} report for caf\\'e9 owners is late.}")
open(folder + "/e.html", "w", encoding="utf-8").write("<p>The <i>quarterly report</i> %s</p>" % text[21:])
open(folder + "/f.txt", "wb").write(text.encode("cp1252"))
PY
out=$("$tool" --settings 6,6,60,1,6,2,3 "$docs"/* "$work/docs.xglo") || fail "documents: $out"
grep -q "^phrases kept: 7$" <<<"$out" || fail "documents: $out"
expected=$(printf '%s\n' $'o\towners' $'q\tquarterly' $'r\treport' $'co\tcaf\xc3\xa9 owners' $'fco\tfor caf\xc3\xa9 owners' \
  $'oil\towners is late' $'qr\tquarterly report' $'qrf\tquarterly report for' $'rfc\treport for caf\xc3\xa9' \
  $'tqr\tThe quarterly report')
[ "$("$glossary" dump "$work/docs.xglo")" = "$expected" ] || fail "documents dump: $("$glossary" dump "$work/docs.xglo")"

"$tool" "$work/a.txt" 2>/dev/null; [ $? -eq 2 ] || fail "usage error"
"$tool" --settings 1,2 "$work/a.txt" "$work/x.xglo" 2>/dev/null; [ $? -eq 2 ] || fail "bad settings"
"$tool" "$work/a.txt" "$work/none/x.xglo" >/dev/null 2>&1; [ $? -eq 1 ] || fail "unwritable output"
[ $failures -eq 0 ] && echo "tes-compile: all checks passed"
exit $failures
