#!/usr/bin/env python3
"""The digits a system's warning says its unknowns keep, held against a
100-digit solution of the stored system (mpmath).

Usage: check.py SOLVE_CASES [--stats]

SOLVE_CASES solves systems as the calculator does (conditioning_cases.cpp). Over
random systems of every order from 2 to 8, in float and in double, with
ill-conditioned matrices, nearly singular sub-blocks, diagonally dominant
ones and rows in other units, typed with 12 digits and stored rounded, and
over published systems, the figure
  - is never above the digits that the worst unknown keeps, against the
    exact solution of the typed system and of the stored one,
  - is within two digits of those kept against the typed system,
  - does not change when a row or a column is scaled by a power of two, and
    changes by at most one when it is scaled by a power of ten, unless the
    digits actually kept change with it (the rounding of the scaled values
    can change what Cramer's rule loses in a nearly singular block).
The digits kept are measured as the figure is said to be: each unknown's
error over its own modulus, or over the largest unknown's modulus where its
own is below u times it (u = 2^-24, or 2^-53 for doubles).
"""

import os
import random
import struct
import subprocess
import sys

try:
    import mpmath
except ImportError:
    print("conditioning_check: python3's mpmath is missing (tools/install-packages test): skipped")
    sys.exit(77)

mpmath.mp.dps = 100

UNIT = {"float": mpmath.mpf(2) ** -24, "double": mpmath.mpf(2) ** -53}


class Typed:
    """A system as typed: its parts as exact decimal (or binary) numbers,
    and as stored."""

    def __init__(self, kind, a, b):
        self.kind = kind
        self.a = a  # rows of mpmath.mpc, the values as typed
        self.b = b

    def stored(self):
        """Returns the stored matrix and terms, as lists of complex."""
        def rounded(z):
            return complex(stored(self.kind, z.real), stored(self.kind, z.imag))
        return [[rounded(z) for z in row] for row in self.a], [rounded(z) for z in self.b]


def stored(kind, v):
    """Returns the mpmath number v rounded to the stored type (through the
    nearest double for a float: a part typed with 12 digits is no tie)."""
    d = float(v)
    return struct.unpack("f", struct.pack("f", d))[0] if kind == "float" else d


def typed_value(z, digits=12):
    """Returns the Python complex z typed with `digits` significant digits."""
    def part(v):
        return mpmath.mpf(f"{v:.{digits - 1}e}")
    return mpmath.mpc(part(z.real), part(z.imag))


def typed_system(kind, a, b):
    return Typed(kind, [[typed_value(z) for z in row] for row in a], [typed_value(z) for z in b])


def line_of(kind, a, b):
    """Returns the input line of solve_cases for a stored system."""
    parts = [kind, str(len(a))]
    for z in [z for row in a for z in row] + b:
        parts += [float(z.real).hex(), float(z.imag).hex()]
    return " ".join(parts)


def solve_all(tool, systems):
    """Returns, for each Typed system, None where it is singular or a stored
    value left the range, or (x, digits)."""
    text = "\n".join(line_of(s.kind, *s.stored()) for s in systems) + "\n"
    out = subprocess.run([tool], input=text, capture_output=True, text=True, check=True).stdout.splitlines()
    assert len(out) == len(systems), "one line a system"
    results = []
    for line in out:
        words = line.split()
        if line == "singular" or words[-1] == "1":
            results.append(None)
            continue
        parts = [float.fromhex(w) for w in words[:-2]]
        results.append(([complex(parts[k], parts[k + 1]) for k in range(0, len(parts), 2)], int(words[-2])))
    return results


def digits_within(e):
    """Returns the largest whole k from 0 to 17 with e <= 10^-k."""
    for k in range(17, -1, -1):
        if e <= mpmath.mpf(10) ** -k:
            return k
    return 0


def digits_kept(kind, a, b, x):
    """Returns the digits the worst of the unknowns x keeps against the exact
    solution of a x = b (rows of numbers mpmath takes); None where singular.
    Each unknown's error is over its own modulus, or over the largest one's
    where its own is below u times that."""
    n = len(a)
    A = mpmath.matrix([[mpmath.mpc(z) for z in row] for row in a])
    B = mpmath.matrix([mpmath.mpc(z) for z in b])
    try:
        exact = mpmath.lu_solve(A, B)
    except ZeroDivisionError:
        return None
    largest = max(abs(exact[k]) for k in range(n))
    if largest == 0:
        return 17 if all(z == 0 for z in x) else 0
    worst = mpmath.mpf(0)
    for k in range(n):
        against = abs(exact[k])
        if against <= largest * UNIT[kind]:
            against = largest
        worst = max(worst, abs(mpmath.mpc(x[k].real, x[k].imag) - exact[k]) / against)
    return digits_within(worst)


def random_complex(rng, spread=0):
    """Returns a complex value with parts in [-1, 1] times 10^(-spread to spread)."""
    scale = 10 ** rng.uniform(-spread, spread)
    return complex(rng.uniform(-1, 1), rng.uniform(-1, 1)) * scale


def random_matrix(rng, n, spread=0):
    return [[random_complex(rng, spread) for _ in range(n)] for _ in range(n)]


def product(a, b):
    n = len(a)
    return [[sum(a[i][k] * b[k][j] for k in range(n)) for j in range(n)] for i in range(n)]


def ill_conditioned(rng, n, decades):
    """Returns U diag(10^0 ... 10^-decades) V with random U and V."""
    d = [[(10 ** (-decades * i / (n - 1)) if i == j else 0) for j in range(n)] for i in range(n)]
    return product(product(random_matrix(rng, n), d), random_matrix(rng, n))


def nearly_singular_block(rng, n, epsilon):
    """Returns a random matrix whose minor of the first element, rows and
    columns 2 to n, is nearly singular: its last row is a combination of the
    others there (or, of order 2, nearly zero), give or take epsilon."""
    a = random_matrix(rng, n)
    weights = [random_complex(rng) for _ in range(n - 2)]
    for j in range(1, n):
        a[n - 1][j] = sum(w * a[1 + i][j] for i, w in enumerate(weights)) + epsilon * random_complex(rng)
    return a


def dominant(rng, n):
    """Returns a diagonally dominant matrix, as mesh and nodal ones are."""
    a = random_matrix(rng, n)
    for i in range(n):
        a[i][i] = complex(sum(abs(z) for z in a[i]) + rng.uniform(0.1, 2), rng.uniform(-1, 1))
    return a


def in_units(rng, a):
    """Returns `a` with some rows multiplied by powers of 1000, as values
    typed in other units are."""
    return [[z * 1000 ** f for z in row] for row, f in ((row, rng.choice([-2, -1, 0, 0, 1, 2])) for row in a)]


def random_systems(rng, count):
    """Returns `count` random typed systems of every kind."""
    systems = []
    for k in range(count):
        kind = "float" if k % 2 == 0 else "double"
        n = 2 + k % 7
        shape = (k // 14) % 6
        if shape == 0:
            a = random_matrix(rng, n, 1)
        elif shape == 1:
            a = ill_conditioned(rng, n, rng.uniform(2, 7 if kind == "float" else 15))
        elif shape == 2:
            a = nearly_singular_block(rng, n, 10 ** -rng.uniform(2, 6 if kind == "float" else 14))
        elif shape == 3:
            a = dominant(rng, n)
        elif shape == 4:
            a = in_units(rng, dominant(rng, n))
        else:
            a = in_units(rng, nearly_singular_block(rng, n, 10 ** -rng.uniform(1, 4)))
        b = [random_complex(rng) for _ in range(n)]
        systems.append(typed_system(kind, a, b))
    return systems


def scaled(system, rows, columns):
    """Returns the system with row i times rows[i] and column j times
    columns[j] (exact numbers), typed exactly so."""
    n = len(system.a)
    a = [[system.a[i][j] * rows[i] * columns[j] for j in range(n)] for i in range(n)]
    return Typed(system.kind, a, [system.b[i] * rows[i] for i in range(n)])


# A complex library's documented 4x4 system.
LIBRARY_A = [
    ["-1.34+2.55j", "0.28+3.17j", "-6.39-2.20j", "0.72-0.92j"],
    ["-0.17-1.41j", "3.31-0.15j", "-0.15+1.34j", "1.29+1.38j"],
    ["-3.29-2.39j", "-1.91+4.42j", "-0.14-1.35j", "1.72+1.35j"],
    ["2.41+0.39j", "-0.56+1.47j", "-0.83-0.69j", "-1.96+0.67j"],
]
LIBRARY_B = ["26.26+51.78j", "6.43-8.68j", "-5.75+25.31j", "1.16+2.57j"]


def exact(text):
    """Returns the exact complex value of a decimal text "re+imj"."""
    z = complex(text)
    for sign in "+-":
        at = text.rfind(sign, 1)
        if at > 0:
            return mpmath.mpc(mpmath.mpf(text[:at]), mpmath.mpf(text[at:-1]))
    return mpmath.mpc(z)


def published():
    """Returns (name, Typed system, whether it warns) for published systems."""
    lib_a = [[exact(t) for t in row] for row in LIBRARY_A]
    lib_b = [exact(t) for t in LIBRARY_B]
    millivolts_a = [[z * 1000 for z in lib_a[0]]] + lib_a[1:]
    millivolts_b = [lib_b[0] * 1000] + lib_b[1:]
    one = mpmath.mpf(1)
    k1, k22, k47, k10 = mpmath.mpf(1000), mpmath.mpf(2200), mpmath.mpf(4700), mpmath.mpf(10000)
    nodal_a = [[one, 0, 0], [-one / k1, one / k1 + one / k22 + one / k47, -one / k47], [0, -one / k47, one / k47 + one / k10]]
    nodal_b = [mpmath.mpf(10), 0, mpmath.mpf("0.001")]
    # Eight meshes in a ladder at 50 Hz: 1 kOhm in each branch, and a 10 mF
    # capacitor shared by meshes 4 and 5.
    zc = 1 / (1j * 2 * mpmath.pi * 50 * mpmath.mpf("0.01"))
    ladder_a = [[mpmath.mpc(0)] * 8 for _ in range(8)]
    for i in range(8):
        ladder_a[i][i] = mpmath.mpc(2000)
        if i > 0:
            ladder_a[i][i - 1] = ladder_a[i - 1][i] = mpmath.mpc(-1000)
    ladder_a[3][3] += zc - 1000
    ladder_a[4][4] += zc - 1000
    ladder_a[3][4] = ladder_a[4][3] = -zc
    ladder_b = [mpmath.mpc(10)] + [mpmath.mpc(0)] * 7
    def c(rows):
        return [[mpmath.mpc(z) for z in row] for row in rows]
    return [
        ("library system in millivolts, float", Typed("float", millivolts_a, millivolts_b), False),
        ("library system in millivolts, double", Typed("double", millivolts_a, millivolts_b), False),
        ("nodal system in ohms and amperes", Typed("float", c(nodal_a), [mpmath.mpc(z) for z in nodal_b]), False),
        ("ladder with a 10 mF capacitor", Typed("float", ladder_a, ladder_b), False),
    ] + [(name, system, True) for name, system in found_systems()]


def found_systems():
    """Returns (name, Typed system) for the lines of
    conditioning_found_systems.txt, each typed as it is stored."""
    found = []
    name = ""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "conditioning_found_systems.txt")) as f:
        for line in f:
            if line.startswith("#"):
                name = line[2:].strip().rstrip(":")
                continue
            words = line.split()
            if not words:
                continue
            kind, n = words[0], int(words[1])
            v = [mpmath.mpf(float.fromhex(w)) for w in words[2:]]
            z = [mpmath.mpc(v[k], v[k + 1]) for k in range(0, len(v), 2)]
            found.append((name, Typed(kind, [z[i * n:(i + 1) * n] for i in range(n)], z[n * n:])))
    return found


def kept_by(system, x):
    """Returns the digits x keeps against the typed and the stored system."""
    sa, sb = system.stored()
    return digits_kept(system.kind, system.a, system.b, x), digits_kept(system.kind, sa, sb, x)


def main():
    tool = sys.argv[1]
    stats = "--stats" in sys.argv
    rng = random.Random(43)
    failures = []

    # Published systems.
    pub = published()
    for (name, system, warns), result in zip(pub, solve_all(tool, [s for _, s, _ in pub])):
        x, digits = result
        typed, stored_kept = kept_by(system, x)
        if stats:
            print(f"{name}: figure {digits}, kept {typed} of the typed system, {stored_kept} of the stored one")
        if (digits < 4) != warns:
            failures.append(f"{name}: figure {digits}, {'a' if warns else 'no'} warning expected")
        if digits > min(typed, stored_kept):
            failures.append(f"{name}: figure {digits} above the digits kept, {typed} and {stored_kept}")

    # Random systems: never above what is kept, within two digits of it.
    systems = random_systems(rng, 2000)
    gaps = {}
    for system, result in zip(systems, solve_all(tool, systems)):
        if result is None:
            continue
        x, digits = result
        typed, stored_kept = kept_by(system, x)
        if typed is None or stored_kept is None:
            continue
        gaps[typed - digits] = gaps.get(typed - digits, 0) + 1
        where = f"{system.kind} order {len(system.a)}: figure {digits}, kept {typed} (typed), {stored_kept} (stored): "
        if digits > min(typed, stored_kept):
            failures.append(where + "above" + line_of(system.kind, *system.stored()))
        elif typed - digits > 2:
            failures.append(where + "more than two below " + line_of(system.kind, *system.stored()))
    if stats:
        print("kept (typed) - figure:", dict(sorted(gaps.items())))

    # Scalings: 1000 random systems, 10 scalings each.
    base = random_systems(rng, 1000)
    scalings = []
    for system in base:
        n = len(system.a)
        for s in range(10):
            ten = s >= 5
            def factor():
                return mpmath.mpf(10) ** rng.randint(-3, 3) if ten else mpmath.mpf(2) ** rng.randint(-4, 4)
            rows = [factor() if rng.random() < 0.5 else 1 for _ in range(n)]
            columns = [factor() if rng.random() < 0.5 else 1 for _ in range(n)]
            scalings.append((ten, scaled(system, rows, columns)))
    base_results = solve_all(tool, base)
    scaled_results = solve_all(tool, [s for _, s in scalings])
    moved = {}
    for k, ((ten, system), result) in enumerate(zip(scalings, scaled_results)):
        original = base_results[k // 10]
        if original is None or result is None:
            continue
        change = abs(result[1] - original[1])
        moved[(ten, change)] = moved.get((ten, change), 0) + 1
        if ten and change > 1:
            # The rounding of the scaled values may change what Cramer's rule
            # loses: then the figure follows the digits actually kept.
            kept_change = abs(kept_by(system, result[0])[0] - kept_by(base[k // 10], original[0])[0])
            if kept_change >= change - 1:
                continue
        if (not ten and change != 0) or change > 1:
            failures.append(f"scaled by powers of {'ten' if ten else 'two'}: figure {original[1]} became "
                            f"{result[1]}: {line_of(base[k // 10].kind, *base[k // 10].stored())}")
    if stats:
        print("scalings (ten?, change): count", dict(sorted(moved.items())))

    for f in failures[:10]:
        print(f[:300])
    print(f"{len(failures)} failed" if failures else "condition figure: all held")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
