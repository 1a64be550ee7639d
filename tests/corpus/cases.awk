# The cases of the byte-for-byte corpus, written by tests/corpus/generate:
# each case is a command line (at times with an environment) and a script
# for standard input, written as DIR/NNNN-label.args (lines "arg X" and
# "env NAME=VALUE") and DIR/NNNN-label.in. Run with LC_ALL=C, so that every
# awk counts bytes. The random numbers come from a generator of its own
# (Park and Miller's, exact in a double), so that every awk draws the same.

BEGIN {
  ANGLE = "\342\210\240"; DEG = "\302\260"; ORD = "\302\272"; MICRO = "\302\265"; MU = "\316\274"
  PI = "\317\200"; MINUS = "\342\210\222"; ENYE = "\303\261"; EURO = "\342\202\254"
  ncase = 0

  option_cases()
  key_cases()
  form_cases()
  rejection_cases()
  name_cases()
  extra_cases()
  extreme_cases()
  byte_cases()
  environment_cases()
  session_cases()
}

# ---------------------------------------------------------------------------
# Writing cases.

# Writes one case: `args` holds its lines "arg X" and "env X=Y".
function emit(label, args, input,   base) {
  base = dir "/" sprintf("%04d", ++ncase) "-" label
  printf "%s", args > (base ".args"); close(base ".args")
  printf "%s", input > (base ".in"); close(base ".in")
}

# Returns the lines "arg X" of the blank-separated words of `words`.
function args_of(words,   w, n, k, s) {
  n = split(words, w, " ")
  s = ""
  for (k = 1; k <= n; k++) s = s "arg " w[k] "\n"
  return s
}

# Returns `words` as a label: blanks as "_", dashes and "=" dropped.
function label_of(words,   s) {
  s = words
  gsub(/ /, "_", s); gsub(/-/, "", s); gsub(/=/, "", s)
  return s == "" ? "plain" : s
}

# ---------------------------------------------------------------------------
# Random numbers.

function reseed(n) { seed = n % 2147483646 + 1 }
function rnd(n) { seed = (seed * 48271) % 2147483647; return seed % n }
function pick(list,   a, n) { n = split(list, a, " "); return a[rnd(n) + 1] }
function digits(n,   s, k) { s = ""; for (k = 0; k < n; k++) s = s rnd(10); return s }
function sign() { return rnd(3) == 0 ? "-" : "" }
function plus_minus(   r) { r = rnd(3); return r == 0 ? "+" : r == 1 ? "-" : "" }

# ---------------------------------------------------------------------------
# Building a script: S is the script so far, EOL its line end; `fresh` tells
# that a line has just begun.

function start_script(eol) { S = ""; EOL = eol; fresh = 1 }
function put(t,   r) {
  if (!fresh) {
    r = rnd(24)
    S = S (r < 16 ? " " : r < 21 ? EOL : r < 22 ? "\t" : r < 23 ? "  " : " \t ")
  }
  S = S t; fresh = 0
}
function endline() { S = S EOL; fresh = 1 }

# ---------------------------------------------------------------------------
# Numbers as they are typed. A part is a token that the calculator reads as
# one real part; a whole token is a complex value on its own.

function si_prefix() { return pick("n u " MICRO " " MU " m k M G") }

function real_expression(   r) {
  r = rnd(10)
  if (r == 0) return "2*pi*50*" (1 + rnd(99)) "m"
  if (r == 1) return "1/" (1 + rnd(99))
  if (r == 2) return "(" (rnd(21) - 10) "+" rnd(10) ")*" (rnd(9) + 1)
  if (r == 3) return "-(" rnd(10) "." digits(2) "-" rnd(10) "." digits(1) ")"
  if (r == 4) return "pi/" (1 + rnd(9))
  if (r == 5) return PI "*" rnd(9)
  if (r == 6) return (1 + rnd(99)) "||" (1 + rnd(99))
  if (r == 7) return rnd(9) "." digits(2) "e" rnd(3) "/" (1 + rnd(7))
  if (r == 8) return (10 + rnd(90)) MINUS rnd(10)
  return (1 + rnd(9)) "." rnd(10) si_prefix() "*" (1 + rnd(9))
}

function part(   r) {
  r = rnd(16)
  if (r < 4) return sign() rnd(100) "." digits(2)
  if (r < 7) return (rnd(41) - 20) ""
  if (r < 8) return sign() (1 + rnd(9)) "." digits(1 + rnd(3)) (rnd(2) ? "e" : "E") plus_minus() rnd(8)
  if (r < 9) return sign() (rnd(2) ? "." digits(2) : rnd(50) ".")
  if (r < 10) return "+" rnd(100)
  if (r < 12) return sign() (1 + rnd(999)) (rnd(2) ? "" : "." rnd(10)) si_prefix()
  if (r < 14) return real_expression()
  if (r < 15) return sign() pick("0 0.00 0e5")
  return sign() rnd(10) "." digits(4 + rnd(5))
}

# A part where an imaginary part is expected: it may carry its unit.
function imaginary_part(   r, n) {
  r = rnd(8)
  n = rnd(50) (rnd(2) ? "" : "." digits(1))
  if (r == 0) return sign() n pick("j i")
  if (r == 1) return sign() "j" n
  return part()
}

function plain_number() { return (1 + rnd(99)) (rnd(2) ? "" : "." digits(1 + rnd(2))) }

function rectangular(   re, im, r) {
  re = sign() plain_number(); im = plain_number(); r = rnd(8)
  if (r < 3) return re (rnd(2) ? "+" : "-") im pick("j i")
  if (r < 5) return re (rnd(2) ? "+j" : "-j") im
  if (r < 6) return re pick("+j -j +J -i")
  if (r < 7) return re MINUS im "j"
  return sign() pick("j" im " " im "j " im "i")
}

function phasor() {
  return plain_number() (rnd(4) ? "" : si_prefix()) pick("< @ " ANGLE) sign() rnd(181) (rnd(3) ? "" : "." digits(1)) \
         pick("  " DEG " " ORD)
}

function complex_expression(   r) {
  r = rnd(8)
  if (r == 0) return (1 + rnd(99)) "+j*2*pi*50*" (1 + rnd(99)) "m"
  if (r == 1) return "1/(j*2*pi*50*" (1 + rnd(99)) "u)"
  if (r == 2) return "(" plain_number() "+" plain_number() "j)||(" plain_number() "-" plain_number() "j)"
  if (r == 3) return "conj(" rectangular() ")"
  if (r == 4) return "(" plain_number() "+j" rnd(9) ")/(" plain_number() "-" rnd(9) "j)"
  if (r == 5) return rnd(9) ANGLE "-" rnd(90) "*conj(" rnd(9) "+j)"
  if (r == 6) return "CONJ(" phasor() ")"
  return "(" rectangular() ")*" rnd(5) "-" part()
}

# A name or an expression of names with a value now (has_ans, xs).
function named(   r) {
  r = rnd(4)
  if (xs > 0 && (r < 2 || !has_ans)) {
    if (xs == 3 && rnd(3) == 0) return pick("x3 X3 x3-x1 conj(x3)")
    return pick("x1 X1 x2 x2-x1 (x1+x2)/2 conj(x1) 2" ANGLE "90*x2")
  }
  return pick("ans Ans conj(ans) 2" ANGLE "-30*conj(ans) ans/(1+j) ans*2 -ans ANS+1")
}

# A whole value's tokens, put on the script: one token, or two parts.
function value(names_too,   r) {
  r = rnd(20)
  if (r < 5) put(rectangular())
  else if (r < 8) put(phasor())
  else if (r < 11) put(complex_expression())
  else if (r < 13 && names_too && (has_ans || xs > 0)) put(named())
  else {
    if (rnd(bad_odds) == 0) rejected_part()
    put(part())
    if (rnd(bad_odds) == 0) rejected_imaginary()
    put(imaginary_part())
  }
}

# A value of a random session: now and then a rejected token first.
function session_value() {
  if (rnd(bad_odds) == 0) rejected_part()
  value(1)
}

function zero_value(   t) {
  t = pick("0 0j 0<45 0+0j 0@0 0*5 -0 1-1 0+j0")
  put(t)
  if (t ~ /^(0|-0|1-1|0\*5)$/) put(pick("0 -0 0j 0.0"))
}

# ---------------------------------------------------------------------------
# Rejected tokens: the rest of the line is dropped, and the value is typed
# again from the token on.

function bad_token() {
  if (rnd(4) == 0) return dbl ? pick("1e309 -1e400 1e5000") : pick("3.5e38 -1e39 1e308 1e5000")
  return pick("3,5 1,000 abc 4jj nan inf 0x10 1/0 (1+j)/0 2(3+j) 2pi 1e+ 3..5 . () (1 1) 10<30<40 x9 sin(1) " \
              "conj conj() 5% 1k2 2kj 2**3 3U 3K 1E 1|| \302\275 " ANGLE "30 3" DEG " " EURO " 4" ENYE)
}
function rejected_part() { put(bad_token()); endline() }
function rejected_imaginary() { put(rnd(3) ? bad_token() : pick("3+4j 10<30 j2+1 conj(1)")); endline() }

# ---------------------------------------------------------------------------
# Operations of a session, with what they leave: has_ans (ans has a value),
# xs (how many unknowns have one), order (the last system's size), singular
# (the last system may have no unique solution).

function pause_key() { put(pick("k k k K x 1 s a " ENYE " ? d")) }
function key(k) { put(extra && rnd(4) == 0 ? toupper(k) : k) }

function rows_of(n, cells,   k) {
  for (k = 1; k <= n * n; k++) {
    session_value()
    if (k % n == 0 && cells) endline()
  }
}

function singular_rows(n,   k, r, re, im) {
  r = rnd(3)
  for (k = 1; k <= n * n; k++) {
    if (k <= n) { re[k] = rnd(11) - 5; im[k] = rnd(11) - 5 }
    if (r == 0 && k > n && k <= 2 * n) put("0 0")                     # a row of zeros
    else if (r == 1 && k % n == 1) put("0 0")                         # a column of zeros
    else if (r == 2 && k <= n) put(re[k] " " im[k])
    else if (r == 2 && k <= 2 * n) put(2 * re[k - n] " " 2 * im[k - n])  # a row twice another
    else value(0)
  }
}

function solved(n) { xs = singular ? 0 : n }

function op_a() { key("a"); rows_of(2, rnd(2)); has_ans = 1 }
function op_b() { key("b"); rows_of(3, rnd(2)); has_ans = 1 }
function op_c() {
  key("c"); session_value()
  if (rnd(10) == 0) zero_value()
  else { session_value(); has_ans = 1 }
}
function op_system(n, k) {
  key(n == 3 ? "d" : "e")
  singular = rnd(10) == 0
  if (singular) singular_rows(n)
  else rows_of(n, rnd(2))
  for (k = 0; k < n; k++) session_value()
  pause_key()
  order = n; solved(n)
}
function op_r(   k) {
  key("r")
  if (!order) return
  for (k = 0; k < order; k++) session_value()
  pause_key(); solved(order)
}
function op_m(   k) {
  key("m")
  if (!order) return
  for (k = 0; k < 2; k++) {
    if (rnd(4) == 0) { put(pick("0 -1 1.5 2j abc 1+j " (order + 1) " " (order + 7))); endline() }
    put(rnd(6) ? (1 + rnd(order)) "" : pick("1+1 2*1 1e0 +1 4/4"))
  }
  session_value(); pause_key(); solved(order)
}
function op_v() { key("v"); session_value(); has_ans = 1 }

function operation(op) {
  if (op == "a") op_a(); else if (op == "b") op_b(); else if (op == "c") op_c()
  else if (op == "d") op_system(3); else if (op == "e") op_system(2)
  else if (op == "r") op_r(); else if (op == "m") op_m(); else op_v()
}

# Returns a random session of `n` operations of `ops`, each of them at least
# once, in a random order, with invalid keys between them now and then.
function session(n, ops, invalid,   list, count, k, j, t, r) {
  start_script(rnd(8) ? "\n" : "\r\n")
  has_ans = 0; xs = 0; order = 0; singular = 0
  count = split(ops, list, " ")
  for (k = count; k > 1; k--) { j = 1 + rnd(k); t = list[k]; list[k] = list[j]; list[j] = t }
  for (k = 1; k <= n; k++) {
    if (rnd(10) == 0) put(pick(invalid))
    operation(k <= count ? list[k] : list[1 + rnd(count)])
    if (rnd(4) == 0) endline()
  }
  r = rnd(10)
  if (r == 0) return S                     # the input ends at the key read
  if (r == 1) return S " s a 1 2 3" EOL     # what follows s is not read
  put(extra && rnd(3) == 0 ? "S" : "s")
  return S EOL
}

# ---------------------------------------------------------------------------
# The command line: options, their spellings, --help, --version and
# arguments refused, each in English and in a Spanish locale.

function option_cases(   good, bad, n, k, script) {
  script = "c 1 2 3 4 s\n"
  n = split("-px|-pxe|-xped4|-d4 -p|-d 4 -e|--digits=5 --polar|--digits 6 --eng|--pol --ext --en --dou --dig=17|" \
            "--double -d 12|--double -d17 -x|-d 9 -d 2|-x --|--extra --double --polar --eng --digits=1", good, "|")
  for (k = 1; k <= n; k++) emit("options-" label_of(good[k]), args_of(good[k]), script)
  n = split("-h|--help|--version|--vers|-h -q|-q -h|-q|-Z|--polar=yes|--double=1|-d|--digits|--digits=|-d 0|-d 10|" \
            "-d 18 --double|-d abc|-d 4x|-d -1|-d 1.5|-d 07|-d 010 --double|-d10 -x|operand|-p operand|-- -p|-p -- -x|--d|" \
            "--dig|--no-such-option|-pq|-", bad, "|")
  for (k = 1; k <= n; k++) {
    emit("arguments-" label_of(bad[k]), args_of(bad[k]), script)
    if (k <= 20) emit("arguments-es-" label_of(bad[k]), "env LC_ALL=es_ES.UTF-8\n" args_of(bad[k]), script)
  }
  emit("arguments-empty-digits", "arg -d\narg \n", script)
  emit("arguments-lang-es-help", "env LC_ALL=\nenv LANG=es_AR.UTF-8\narg --help\n", "")
  emit("arguments-messages-es", "env LC_ALL=\nenv LC_MESSAGES=es\nenv LANG=en_US.UTF-8\narg -d\narg 0\n", "")
  emit("arguments-lc-all-first", "env LC_ALL=en_GB.UTF-8\nenv LANG=es_ES.UTF-8\narg --version\n", "")
  emit("arguments-es-language-only", "env LC_ALL=es.UTF-8\narg -q\n", "")
  emit("arguments-not-spanish", "env LC_ALL=est_EE.UTF-8\narg -q\n", "")
}

# ---------------------------------------------------------------------------
# Every key: the operations with a little data, and every other byte an
# invalid key; with -x, the upper-case keys too.

function key_data(k) {
  if (k == "a" || k == "A") return " 1 2 3 4 5 6 7 8\n"
  if (k == "b" || k == "B") return " 1 0 2 0 3 0 0 1 1 1 2 0 4 0 0 2 1 1\n"
  if (k == "c" || k == "C") return " 1 2 3 4\n"
  if (k == "d" || k == "D") return " 2 0 1 0 0 1 1 1 3 0 1 0 0 1 1 0 2 0 1 0 2 0 3 0 k\n"
  if (k == "e" || k == "E") return " 1 1 2 0 0 1 3 0 1 0 0 1 k\n"
  if (k == "r" || k == "R") return " 5 0 0 5 x\n"
  if (k == "m" || k == "M") return " 2 2 7 0 x\n"
  return " 3+4j\n"
}

function key_script(extra,   s, c, k, ops) {
  ops = extra ? "abcdermvABCDERMV" : "abcd"
  s = ""
  # Every byte but NUL, blanks and s (and S with -x), in order; the operations
  # with their data.
  for (c = 1; c < 256; c++) {
    if (c == 9 || c == 10 || c == 13 || c == 32 || c == 115 || (extra && c == 83)) continue
    k = sprintf("%c", c)
    s = s k
    if (index(ops, k)) s = s key_data(k)
    else s = s (c % 3 ? " " : "\n")
  }
  # Characters of more than one byte, Esc, DEL, a lone lead byte and an
  # encoded surrogate.
  s = s ENYE " " EURO " " ANGLE "\n\033\n\177\n\303\n\355\240\200 \360\237\230\200\n"
  # The extra keys again: r and m now have a system (without -x: invalid keys).
  s = s "r" key_data("r") "m" key_data("m") "v" key_data("v")
  return s (extra ? "S" : "s") "\n"
}

function key_cases() {
  emit("keys-plain", "", key_script(0))
  emit("keys-p-d3", args_of("-p -d 3"), key_script(0))
  emit("keys-x", args_of("-x"), key_script(1))
  emit("keys-x-double-e", args_of("-x --double -e"), key_script(1))
  emit("keys-s-first", "", "s\na 1 2 3 4 5 6 7 8\n")
  emit("keys-empty-input", "", "")
  emit("keys-blank-input", args_of("-x"), "\n \t\r\n\f\v")
  emit("keys-upper-s-plain", "", "S\na 1 0 0 0 0 0 1 0 s")
  emit("keys-upper-s-x", args_of("-x"), "S\na 1 0 0 0 0 0 1 0 s")
}

# ---------------------------------------------------------------------------
# The forms of an entry, each shown back by the echo of option a, after a
# system that gives x1, x2 and x3 a value and a determinant that gives ans one.

function form_script(   forms, n, k, s) {
  # The system of the README's three meshes, then the forms, four a determinant.
  s = "d 4+1j -j6 0 0  -j6 5+4j -2 0  0 0 -2 0 3-4j  10" ANGLE "0 0 0 5" ANGLE "-90 k\n"
  n = split("3 -4;3.25 -4.75;12 7;-20 20;1.5e3 -2.5E-2;7e+2 1e-3;.25 1e-3;3. -.5;+4 +0.5;0 0;-0 -0.00;" \
            "3-4j;3+4i;3-4.5e-2i;4+j3;4-j3;3+j;3-J;4j;-j6;j;-2.5e1-j0.5;3" MINUS "4j;-i;" \
            "10<30;5@-90;10" ANGLE "30" DEG ";10" ANGLE "30" ORD ";2" ANGLE "-30;1.5k@45;100m<-179.5;10<180;1<-180;" \
            "3 4j;3 -j4;3 j;2 -0.5;4.7k 0;100u 0;2.2" MICRO " 1;3" MU " 2;33n 0;1.5M -2G;10m 5p;1f 1T;1e3k 0;" \
            "10+j*2*pi*50*50m;1/(j*2*pi*50*100u);(10+5j)||(-20j);(1+j)||(1-j);10 2*pi*50*0.05;conj(3+4j);CONJ(1-j);" \
            "2" ANGLE "-30*conj(3+j);" PI " 0;PI*2 -pi/2;(((1))) 1;--3 -+3;-(-(2)) 1/3;10" MINUS "3 " MINUS "2;" \
            "1e-3k 2k/3;0.000000000000000000000000000001 1000000000000000000000000000000;" \
            "3.14159265358979323846264338327950288 2.71828182845904523536028747135266249;" \
            "123456789 0.000123456789;16777217 16777216;0.1 0.2;(0.1+0.2j)*3", forms, ";")
  s = s determinants(forms, n)
  # Names, then the deepest parentheses, the longest expression and the
  # longest token taken.
  n = split("ans;conj(ans);2" ANGLE "-30*conj(ans);ans/(1+j);x1;x2-x1;X3;(x1+x2+x3)*ans;" \
            nest(100) " 0;" long_sum(1000) " 0;" zeros(4096) " 0;" long_sum(998) "*j", forms, ";")
  s = s determinants(forms, n)
  return s "b 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\nc 10 0 10+j*2*pi*50*50m+1/(j*2*pi*50*100u)\ns\n"
}

# Returns option a for the values of `values`, four at a time (the last
# filled with zeros).
function determinants(values, n,   k, s) {
  s = ""
  for (k = 1; k <= n || k % 4 != 1; k++)
    s = s (k % 4 == 1 ? "a " : " ") (k <= n ? values[k] : "0 0") (k % 4 == 0 ? "\n" : "")
  return s
}

# "1+1+...": an expression of `n` characters.
function long_sum(n,   s) { s = "1"; while (length(s) < n - 1) s = s "+1"; if (length(s) < n) s = s "0"; return s }
# A number of `n` characters: zeros and a final 1.
function zeros(n) { return repeated("0", n - 1) "1" }
# `s` `n` times.
function repeated(s, n,   r) {
  r = ""
  for (; n > 0; n = int(n / 2)) { if (n % 2) r = r s; s = s s }
  return r
}
# 1 inside `n` parentheses.
function nest(n,   s, k) { s = "1"; for (k = 0; k < n; k++) s = "(" s ")"; return s }

function form_cases(   sets, n, k) {
  n = split("|-x|-p|-d 9|-d 1|-e|-p -e -d 4|-x -p -d 5|-p -d 9|--double|--double -d 17|--double -p -e -d 12|" \
            "-x --double -p -d 17", sets, "|")
  for (k = 1; k <= n; k++) emit("forms-" label_of(sets[k]), args_of(sets[k]), form_script())
}

# ---------------------------------------------------------------------------
# Rejected tokens in every kind of place, each followed by the value again.

function rejection_script(dbl,   bad, n, k, s, t) {
  n = split("3,5;1,000;abc;4jj;nan;inf;NaN;0x10;1/0;(1+j)/0;1/(1-1);2(3+j);2pi;1e;1e+;.e1;3..5;.;+;-;();(1;1);" \
            "10<30<40;j*;x9;sin(1);conj;conj();5%;1k2;2kj;4.7kj;2**3;1||;||1;3U;3K;1E;1P;" \
            "\302\275;" ANGLE "30;" DEG ";3" DEG ";" MICRO ";" EURO ";3+4\303\257;" \
            "3\377;\303;\300\200;\355\240\200;1e5000;-1e5000;" \
            (dbl ? "1e309;-1.8e308;1e308*10" : "3.5e38;-1e39;1e308;3.4028236e38;1e38*10;1e20*1e20") ";" \
            "abcdefghijklmnopqrstuvwx;abcdefghijklmnopqrstuvwxy;aaaaaaaaaaaaaaaaaaaaaaa" ANGLE ANGLE ANGLE ";" \
            "(" long_sum(99) ")+" ANGLE ";" nest(101) ";" long_sum(1001) ";" zeros(4097) ";" zeros(5000) "abc", bad, ";")
  s = ""
  for (k = 1; k <= n; k++) {
    t = bad[k]
    # The place of the token: each value of each operation in turn.
    if (k % 6 == 0) s = s "c " t "\n1 2 3 4\n"
    else if (k % 6 == 1) s = s "c 1 " t "\n2 3 4\n"
    else if (k % 6 == 2) s = s "c 1 2 3 " t "\n4\n"
    else if (k % 6 == 3) s = s "a 1 2 3 " t "\n4 5 6 7 8\n"
    else if (k % 6 == 4) s = s "b 1 0 2 0 3 0 0 1 " t "\n1 1 2 0 4 0 0 2 1 1\n"
    else s = s "d 2 0 1 0 0 1 1 1 3 0 1 0 0 1 1 0 2 0 1 0 2 " t "\n0 3 0 k\n"
  }
  # A complex value where an imaginary part is expected.
  s = s "c 1 3+4j\n2 3 4\nc 1 10<30\n2 3 4\nc 1 2 3 conj(1)\n4\nc 1 j2+1\n2 3 4\n"
  # Several rejections in a row, and a line with good tokens after the bad one.
  s = s "a abc\ndef\n3,5\n1 1 abc 2 2 2 2\n1 2 3 4 5 6\n"
  return s "s\n"
}

function rejection_cases() {
  emit("rejections-plain", "", rejection_script(0))
  emit("rejections-x", args_of("-x"), rejection_script(0))
  emit("rejections-x-p-e", args_of("-x -p -e"), rejection_script(0))
  emit("rejections-double", args_of("--double"), rejection_script(1))
  emit("rejections-x-double-d17", args_of("-x --double -d 17"), rejection_script(1))
}

# ---------------------------------------------------------------------------
# Names before they have a value, and after each operation that gives or
# takes one.

function name_script(extra,   s) {
  s = "c ans\nx1\nX2\nx3\n1 x1\n2 3 4\n"                         # none has a value yet
  s = s "c 5 5 0 0\nc ans 1 0\n"                               # a null divisor keeps ans
  s = s "a 1 2 3 4 5 6 7 8\nc ans 1 0\nc conj(ans) ans\n"      # a determinant gives it a value
  s = s "d 1 0 2 0 3 0 2 0 4 0 6 0 0 1 0 1 1 0 0 0 1 0 0 1 k\nc x1\n1 2 3 4\n"  # no unique solution
  s = s "d 4+1j -j6 0 0 -j6 5+4j -2 0 0 0 -2 0 3-4j 10" ANGLE "0 0 0 5" ANGLE "-90 k\n"
  s = s "c x1 x2 c x3 ans c (x1+x2)/x3 1 0 c x1*x2*x3*ans 1 0\n"
  if (extra) {
    s = s "e 1 1 2 0 0 1 3 0 1 0 0 1 k\nc x1 x2\nc x3\n1 2 3 4\n"  # two unknowns: x3 has none
    s = s "v x1+x2\nv ans*2\nv ans\nv conj(ans)\nv ans-ans\nv 1/ans\n1 0\n"
    s = s "e 1 0 2 0 2 0 4 0 1 0 1 0 k\nv x1\n7 0\nr 3 0 6 0 k\nv x2\n8 0\n"  # singular, also again
    s = s "m 2 2 5 0 k\nv x1 v x2\n"                          # solved once changed
  }
  return s "s\n"
}

function name_cases() {
  emit("names-plain", "", name_script(0))
  emit("names-x", args_of("-x"), name_script(1))
  emit("names-x-double-p", args_of("-x --double -p"), name_script(1))
}

# ---------------------------------------------------------------------------
# With -x: r and m with no system yet, then after d and e, a singular system,
# rows and columns out of range, and v.

function extra_script(   s) {
  s = "r m R M v 1 2\n"
  s = s "e 3 0 1 0 1 0 2 0 9 0 8 0 k\n"
  s = s "r 1 0 0 0 k r 0 0 1 0 k R 2+2j 3-3j k\n"
  s = s "m 1 1 5 0 k m 2 1 -1 1 k M 1 2 0 0 k\n"
  s = s "m 0\n3\n1.5\n2j\nabc\n1+1\n2 10<30 k\n"                  # rows and columns out of range
  s = s "d 2 0 1 0 0 1 1 1 3 0 1 0 0 1 1 0 2 0 1 0 2 0 3 0 k\n"
  s = s "r 1j 1+j 2<45 k m 3 3 9 0 k m 1 3 x1 k m 4\n0\n3 2 conj(x2) k\n"
  s = s "d 1 0 2 0 3 0 2 0 4 0 6 0 0 1 0 1 1 0 0 0 1 0 0 1 k\n"  # no unique solution
  s = s "r 1j 2j 3j k m 2 1 5 0 k r 1j 2j 3j k\n"                 # until it is changed
  s = s "e 0 0 0 0 0 0 0 0 1 1 0 0 k r 0j 0j k m 1 1 1 0 k m 2 2 1 0 k\n"
  s = s "e 10000.001 0 -10000 0 -10000 0 10000.002 0 1 0 0 0 k\n"   # ill-conditioned
  s = s "d 1 0 1 0 1 0 1 0 1.0001 0 1 0 1 0 1 0 1.0002 0 1 0 2 0 3 0 k\n"
  s = s "d 1 0 0.5 0 0.3333333 0 0.5 0 0.3333333 0 0.25 0 0.3333333 0 0.25 0 0.2 0 1 0 1 0 1 0 k\n"
  s = s "v 10+j*2*pi*50*50m v 1/(j*2*pi*50*100u) v (10+5j)||(-20j) v 2" ANGLE "-30*conj(ans) v x1*x2\n"
  s = s "v 3 4 v 3 4j v 1e-3 0 V 0 0 v 1e30 1e30 v -1e-30 1e-30\n"
  s = s "c 1 0 0 0 v ans\n"
  return s "s\n"
}

function extra_cases(   sets, n, k) {
  n = split("-x|-x -p|-x -e|-x -p -d 9|-x -p -e -d 6|-x --double|-x --double -p -d 17|-x -d 1", sets, "|")
  for (k = 1; k <= n; k++) emit("extra-" label_of(sets[k]), args_of(sets[k]), extra_script())
}

# ---------------------------------------------------------------------------
# The largest and the smallest numbers: results that overflow or underflow,
# and what the formats make of them.

function extreme_script(dbl,   s, big, max, small, tiny) {
  big = dbl ? "1e300" : "1e38"; max = dbl ? "1.7976931348623157e308" : "3.4028235e38"
  small = dbl ? "2.2250738585072014e-308" : "1.1754944e-38"; tiny = dbl ? "4.9e-324" : "1.4e-45"
  s = "a " big " 0 0 0 0 0 " big " 0\n"                               # a determinant beyond the range
  s = s "a " max " " max " 0 0 0 0 1 0\na " max " 0 1 0 -" max " 0 1 0\n"
  s = s "a " small " 0 0 0 0 0 " small " 0\na " tiny " " tiny " 0 0 0 0 1 0\n"
  s = s "a 1e-20 0 0 0 0 0 1e-20 0\na 1e20 1e20 1 1 1e19 1e19 1 1\n"
  s = s "b " big " 0 0 0 0 0 0 0 " big " 0 0 0 0 0 0 0 " big " 0\n"
  s = s "c 1 0 " tiny " 0\nc " max " " max " 0.5 0.5\nc " tiny " 0 " max " 0\nc 1 1 " small " " small "\n"
  s = s "c " big " " big " " tiny " " tiny "\nc -" max " 0 -1e-30 0\nc 0 0 0 " tiny "\n"
  s = s "c 123456789012 -0.000000000123 1 0\nc 999.96 -999.94 1 0\nc 999999.5 0.0009995 1 0\n"
  s = s "c 1e-24 1e-27 1 0\nc 1e24 1e27 1 0\nc 1e-30 1e30 1 0\nc -0 -0 1 0\nc -1e-40 1e-40 1 0\n"
  s = s "d 1e-15 0 0 0 0 0 0 0 1e-15 0 0 0 0 0 0 0 1e-15 0 1 0 1 0 1 0 k\n"
  s = s "d " big " 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 1 0 1 0 " big " 0 k\n"
  return s "s\n"
}

function extreme_cases(   sets, n, k, dbl) {
  n = split("|-d 9|-e|-e -d 1|-p -d 9|-x -e -p|-p|--double|--double -d 17 -e|--double -p -d 17|--double -e -p", sets, "|")
  for (k = 1; k <= n; k++) {
    dbl = index(sets[k], "--double") > 0
    emit("extremes-" label_of(sets[k]), args_of(sets[k]), extreme_script(dbl))
  }
}

# ---------------------------------------------------------------------------
# Bytes: a byte-order mark, CR LF, NUL, no final line end, long lines.

function byte_cases(   k, long) {
  emit("bytes-bom", "", "\357\273\277c 1 2 3 4 s")
  emit("bytes-two-boms", "", "\357\273\277\357\273\277s")
  emit("bytes-bom-later", args_of("-x"), "c 1 2 3 4\n\357\273\277 s")
  emit("bytes-crlf", args_of("-p"), "b\r\n2 0  0 0  0 0\r\n0 0  3 0  0 0\r\n0 0  0 0  4 0\r\nc\r\n1 2\r\n3 4\r\ns\r\n")
  emit("bytes-cr-only", "", "c\r1 2\r3 4\rs\r")
  emit("bytes-nul", "", "x\000s")
  emit("bytes-nul-in-number", args_of("-x"), "c 1 2\0003 4\n5 6 7\ns")
  emit("bytes-nul-key-x", args_of("-x"), "\000a 1 2 3 4 5 6 7 8 s")
  emit("bytes-no-final-newline", "", "a 1 2 3 4 5 6 7 8")
  emit("bytes-vt-ff", "", "c\v1\f2\v3\f4\vs")
  # A line of more than 16 KiB of numbers, and tokens split over reads.
  reseed(7); start_script("\n")
  for (k = 0; k < 900; k++) { put("c"); put(part()); put(part()); put(plain_number()); put(plain_number()); fresh = 0 }
  gsub(/\n/, " ", S)
  emit("bytes-long-line", "", S " s\n")
  emit("bytes-long-line-x-p", args_of("-x -p"), S " s\n")
  emit("bytes-invalid-key-run", "", repeated("x", 300) "s")
  long = repeated("x", 40000)
  emit("bytes-long-token", args_of("-x"), "c " long "\n1 2 3 4 s")
  emit("bytes-long-token-plain", "", "c " long "\n1 2 3 4 s")
}

# ---------------------------------------------------------------------------
# Environments: other UTF-8 and C locales, Spanish messages, TERM set.

function environment_cases(   s) {
  s = "c 1 2 3 4 a 1 1 2 0 3 0 4 -1 v 10" ANGLE "30 s\n"
  emit("environment-c", "env LC_ALL=C\narg -x\narg -p\narg -e\n", s)
  emit("environment-posix", "env LC_ALL=POSIX\narg -x\narg -p\narg -e\n", s)
  emit("environment-none", "env LC_ALL=\narg -x\narg -p\narg -e\n", s)
  emit("environment-lang-es", "env LC_ALL=\nenv LANG=es_ES.UTF-8\narg -x\narg -e\n", s)
  emit("environment-lc-ctype", "env LC_ALL=\nenv LC_CTYPE=C.utf8\narg -x\narg -e\n", s)
  emit("environment-term-xterm", "env TERM=xterm\narg -x\n", s)
  emit("environment-term-dumb", "env TERM=dumb\narg -x\n", s)
  emit("environment-es-help", "env LC_ALL=es_ES.UTF-8\narg -h\n", "")
  emit("environment-es-version", "env LC_ALL=es_ES.utf8\narg --version\n", "")
}

# ---------------------------------------------------------------------------
# Random sessions of every operation with every combination of the options,
# spelt in turn in their short and long forms; then some of them cut short.

function spelt(p, e, d, dbl, x, k,   w) {
  w = ""
  if (k % 2 == 0) {
    if (p) w = w " -p"; if (e) w = w " -e"; if (d) w = w (k % 4 ? " -d" d : " -d " d)
    if (dbl) w = w " --double"; if (x) w = w " -x"
  } else {
    if (x) w = w " --extra"; if (dbl) w = w " --double"; if (d) w = w (k % 4 == 1 ? " --digits=" d : " --digits " d)
    if (e) w = w " --eng"; if (p) w = w " --polar"
  }
  return substr(w, 2)
}

function session_cases(   p, e, x, db, dl, nd, di, d, k, words, ops, invalid, n, script, kept, nkept, cut, c, j) {
  k = 0; nkept = 0
  for (p = 0; p <= 1; p++) for (e = 0; e <= 1; e++) for (db = 0; db <= 1; db++) for (x = 0; x <= 1; x++) {
    nd = split(db ? "0 1 4 9 12 17" : "0 1 4 9", dl, " ")
    for (di = 1; di <= nd; di++) {
      d = dl[di] + 0
      words = spelt(p, e, d, db, x, k)
      extra = x; dbl = db
      ops = x ? "a b c d e r m v" : "a b c d"
      invalid = x ? "f g x z 9 ? . Q Z " ENYE " " EURO : "e r m v A B C D E S x 9 ? . - + " ENYE " " EURO
      for (j = 0; j < 2; j++) {
        # One session of every kind of entry, with rejections; one of plain numbers.
        reseed(1000 + 10 * k + j)
        bad_odds = j == 0 ? 25 : 1000000
        n = x ? 36 : 22
        script = j == 0 ? session(n, ops, invalid) : plain_session(n, ops)
        emit("session-" (j == 0 ? "forms-" : "plain-") label_of(words), args_of(words), script)
        if (k % 2 == j) { kept[++nkept] = script; kept_args[nkept] = words }
      }
      k++
    }
  }
  # Scripts cut at a random byte: the input ends inside an operation.
  reseed(99)
  for (c = 1; c <= nkept; c++) {
    script = kept[c]
    cut = 1 + rnd(length(script) - 1)
    emit("cut-" label_of(kept_args[c]) "-at-" cut, args_of(kept_args[c]), substr(script, 1, cut))
  }
  # Cut inside a character of more than one byte, right after a key, at the
  # pause, in the terms, in m, r and v, and after a rejected token.
  emit("cut-inside-angle", args_of("-x"), "v 10" substr(ANGLE, 1, 2))
  emit("cut-inside-micro", "", "c 1 2 3 4" substr(MICRO, 1, 1))
  emit("cut-after-d", args_of("-p"), "d")
  emit("cut-at-pause", args_of("-p"), "d 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 1 2 3 4 5 6")
  emit("cut-at-pause-x", args_of("-x"), "e 1 0 0 0 0 0 1 0 1 2 3 4")
  emit("cut-in-terms", args_of("-x"), "d 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 1 2 3")
  emit("cut-in-m", args_of("-x"), "e 1 0 0 0 0 0 1 0 1 2 3 4 k m 1")
  emit("cut-in-m-value", args_of("-x"), "e 1 0 0 0 0 0 1 0 1 2 3 4 k m 1 2 3")
  emit("cut-in-r", args_of("-x"), "e 1 0 0 0 0 0 1 0 1 2 3 4 k r 1 2")
  emit("cut-in-v", args_of("-x"), "v")
  emit("cut-after-rejection", args_of("-x"), "c 1 2 abc")
  emit("cut-in-divisor", "", "c 1 2 3")
  emit("cut-in-b", "", "b 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17")
}

# A session of two-decimal numbers and integers only, as a script of data
# typed by hand: the key on a line of its own, then a line for each row of a
# matrix, for the terms, for each number of a division, and for the pause key.
function plain_session(n, ops,   list, count, k, j, op, values, row, line) {
  S = ""
  count = split(ops, list, " ")
  order = 0
  for (k = 1; k <= n; k++) {
    op = k <= count ? list[k] : list[1 + rnd(count)]
    S = S (extra && rnd(4) == 0 ? toupper(op) : op) "\n"
    values = op == "a" ? 4 : op == "b" ? 9 : op == "c" ? 2 : op == "d" ? 12 : op == "e" ? 6 : op == "v" ? 1 : \
             op == "r" ? order : op == "m" && order ? 1 : 0
    row = op == "b" || op == "d" ? 3 : op == "a" || op == "e" ? 2 : op == "r" ? order : 1
    if (op == "m" && order) S = S (1 + rnd(order)) " " (1 + rnd(order)) "\n"
    line = ""
    for (j = 1; j <= values; j++) {
      line = line (line == "" ? "" : "  ") plain_part() " " plain_part()
      if (j % row == 0 || j == values) { S = S line "\n"; line = "" }
    }
    if (op == "d" || op == "e") order = op == "d" ? 3 : 2
    if (op == "d" || op == "e" || (order && (op == "r" || op == "m"))) S = S pick("k k k K x 1 s a " ENYE " ? d") "\n"
  }
  return S "s\n"
}
function plain_part() { return rnd(2) ? sign() rnd(100) "." digits(2) : (rnd(41) - 20) "" }
