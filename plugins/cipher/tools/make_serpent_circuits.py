#!/usr/bin/env python3
"""Writes SerpentCircuits.h: each Serpent S-box and its inverse as a bitsliced gate circuit.

Every output bit is taken from its algebraic normal form, either whole or split as v & P ^ Q on one
input v; the split per output that needs the fewest gates wins, and XOR pairs shared between sums
are computed once. Each circuit is checked against its table before anything is written.

    python3 make_serpent_circuits.py > ../SerpentCircuits.h
"""
import itertools

SBOXES = [
    [3, 8, 15, 1, 10, 6, 5, 11, 14, 13, 4, 2, 7, 0, 9, 12],
    [15, 12, 2, 7, 9, 0, 5, 10, 1, 11, 14, 8, 6, 13, 3, 4],
    [8, 6, 7, 9, 3, 12, 10, 15, 13, 1, 14, 4, 0, 11, 5, 2],
    [0, 15, 11, 8, 12, 9, 6, 3, 13, 1, 2, 4, 10, 7, 5, 14],
    [1, 15, 8, 3, 12, 0, 11, 6, 2, 5, 4, 10, 9, 14, 7, 13],
    [15, 5, 2, 11, 4, 10, 9, 12, 0, 3, 14, 8, 13, 6, 7, 1],
    [7, 2, 12, 5, 8, 4, 6, 11, 14, 9, 1, 15, 13, 3, 10, 0],
    [1, 13, 15, 0, 14, 8, 2, 11, 7, 4, 12, 10, 9, 3, 5, 6],
]


def inverse(box):
    result = [0] * 16
    for x, y in enumerate(box):
        result[y] = x
    return result


def anf(bits):
    """Monomials (input masks) of the algebraic normal form of a 16-entry truth table."""
    a = list(bits)
    for i in range(4):
        for x in range(16):
            if x >> i & 1:
                a[x] ^= a[x ^ (1 << i)]
    return {m for m in range(16) if a[m]}


class Circuit:
    def __init__(self):
        self.gates = []  # (name, op, left, right): op in 'and', 'andnot' (~left & right), 'xor', 'not'
        self.monomials = {1 << i: 'x%d' % i for i in range(4)}

    def gate(self, op, left, right=None):
        name = 't%d' % (len(self.gates) + 1)
        self.gates.append((name, op, left, right))
        return name

    def monomial(self, mask):
        if mask not in self.monomials:
            bits = [i for i in range(4) if mask >> i & 1]
            reuse = next((i for i in bits if mask ^ (1 << i) in self.monomials), bits[-1])
            self.monomials[mask] = self.gate('and', self.monomial(mask ^ (1 << reuse)), 'x%d' % reuse)
        return self.monomials[mask]

    def share_pairs(self, sums):
        """Computes once every XOR pair that occurs in two or more of the sums."""
        while True:
            counts = {}
            for terms in sums:
                for pair in itertools.combinations(sorted(terms), 2):
                    counts[pair] = counts.get(pair, 0) + 1
            best = max(counts.items(), key=lambda kv: (kv[1], kv[0]), default=(None, 0))
            if best[1] < 2:
                return
            a, b = best[0]
            t = self.gate('xor', a, b)
            for terms in sums:
                if a in terms and b in terms:
                    terms.remove(a)
                    terms.remove(b)
                    terms.append(t)

    def total(self, terms):
        s = terms[0]
        for t in terms[1:]:
            s = self.gate('xor', s, t)
        return s


def build(box, split):
    """split[j]: the input that output j is factored on, or None."""
    circuit = Circuit()
    outputs = []
    for j in range(4):
        monomials = anf([box[x] >> j & 1 for x in range(16)])
        v = split[j]
        if v is None:
            outputs.append((0 in monomials, monomials - {0}, None))
        else:
            vb = 1 << v
            p = {m ^ vb for m in monomials if m & vb}
            q = {m for m in monomials if not m & vb}
            outputs.append((0 in q, q - {0}, (v, 0 in p, p - {0})))
    factors = [[circuit.monomial(m) for m in sorted(f[2])] for _, _, f in outputs if f]
    circuit.share_pairs(factors)
    products = {}
    for j, (_, _, f) in enumerate(outputs):
        if not f:
            continue
        v, inverted, p = f
        terms = factors.pop(0)
        if not terms:
            if inverted:
                products[j] = 'x%d' % v
            continue
        products[j] = circuit.gate('andnot' if inverted else 'and', circuit.total(terms), 'x%d' % v)
    sums = []
    for j, (_, q, _) in enumerate(outputs):
        sums.append([circuit.monomial(m) for m in sorted(q)] + ([products[j]] if j in products else []))
    circuit.share_pairs(sums)
    results = []
    for (complement, _, _), terms in zip(outputs, sums):
        s = circuit.total(terms)
        results.append(circuit.gate('not', s) if complement else s)
    return circuit.gates, results


def check(box, gates, results):
    for x in range(16):
        v = {'x%d' % i: x >> i & 1 for i in range(4)}
        for name, op, a, b in gates:
            v[name] = {'and': lambda: v[a] & v[b], 'andnot': lambda: (1 ^ v[a]) & v[b],
                       'xor': lambda: v[a] ^ v[b], 'not': lambda: 1 ^ v[a]}[op]()
        assert sum(v[r] << i for i, r in enumerate(results)) == box[x]


def smallest(box):
    best = None
    for split in itertools.product([None, 0, 1, 2, 3], repeat=4):
        gates, results = build(box, split)
        if best is None or len(gates) < len(best[0]):
            best = (gates, results)
    check(box, *best)
    return best


def emit(name, gates, results):
    expr = {'and': '{a} & {b}', 'andnot': '~{a} & {b}', 'xor': '{a} ^ {b}', 'not': '~{a}'}
    print('template <typename W> SERPENT_INLINE void %s(W& x0, W& x1, W& x2, W& x3) {' % name)
    for t, op, a, b in gates:
        print('    const W %s = %s;' % (t, expr[op].format(a=a, b=b)))
    for i, r in enumerate(results):
        print('    x%d = %s;' % (i, r))
    print('}')
    print()


print('''#pragma once
// Generated by tools/make_serpent_circuits.py from the S-box tables; do not edit by hand.
//
// Each function applies one S-box to 32 (or, with vector types, 32 x lanes) nibbles at once:
// bit i of x0..x3 are bits 0..3 of nibble i.

#ifndef SERPENT_INLINE
#define SERPENT_INLINE inline
#endif

namespace serpent {
''')
for i, box in enumerate(SBOXES):
    emit('sbox%d' % i, *smallest(box))
for i, box in enumerate(SBOXES):
    emit('sboxInverse%d' % i, *smallest(inverse(box)))
print('} // namespace serpent')
