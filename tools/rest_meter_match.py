#!/usr/bin/env python3
"""Counts how well a recognised export holds the rests and the time signatures of its truth.

usage: rest_meter_match.py TRUTHDIR OUTDIR [-v]
  TRUTHDIR  the MusicXML truth of the pages (e.g. corpus/scores-pages)
  OUTDIR    the exports of the same scores, one NAME.musicxml per truth file (as omr-notes writes them)
  -v        lists every extra and every missing rest (staff, bar, onset, duration) and every time signature
            that was not read

Rests: each staff's events (notes and rests in score order, as score_omr.py reads them: an invisible rest is no
event) are aligned with the truth's by the same edit distance that counts the note error. A rest of the export
aligned with a rest of the truth is found; a rest of the export aligned with a note, or with nothing, is an extra
rest (unless the truth has a lone rest of the same duration at the same bar and onset, which another voice's
note beside it took in the alignment), a rest of the truth left so is a missing one. Precision is found rests over the
export's rests, recall found rests over the truth's; "exact" counts the found ones of the same duration.
Staves are matched in order, as the note error matches them; the rests of an export's extra staff are all extra.

Time signatures: every time signature the truth's parts print (a <time> without print-object="no"), by part and
bar (bars counted from the part's first). It is read when the export's part of the same position has, in that
bar, a time of the same beats and beat type. An implicit first bar (a pick-up) counts at the bar after it too.
Prints one row per score and the totals.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared', 'tools'))
import score_omr  # noqa: E402


def align(a, b):
    """Index pairs (i, j) of an edit-distance alignment of two event lists; None stands for a gap."""
    ka = [(e[2], e[3], e[4]) for e in a]
    kb = [(e[2], e[3], e[4]) for e in b]
    n, m = len(ka), len(kb)
    d = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        d[i][0] = i
    for j in range(m + 1):
        d[0][j] = j
    for i in range(1, n + 1):
        row, prev, x = d[i], d[i - 1], ka[i - 1]
        for j in range(1, m + 1):
            row[j] = min(prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (x != kb[j - 1]))
    pairs = []
    i, j = n, m
    while i > 0 or j > 0:
        if i > 0 and j > 0 and d[i][j] == d[i - 1][j - 1] + (ka[i - 1] != kb[j - 1]):
            pairs.append((i - 1, j - 1))
            i, j = i - 1, j - 1
        elif i > 0 and d[i][j] == d[i - 1][j] + 1:
            pairs.append((i - 1, None))
            i -= 1
        else:
            pairs.append((None, j - 1))
            j -= 1
    pairs.reverse()
    return pairs


def rest_counts(truth, pred, name, verbose):
    """(truth rests, export rests, found, found of the same duration) of one score."""
    t_staves, p_staves = sorted(truth), sorted(pred)
    total_t = total_p = found = exact = 0
    for k, key in enumerate(t_staves):
        a = truth[key]
        b = pred[p_staves[k]] if k < len(p_staves) else []
        total_t += sum(1 for e in a if e[2] == 'r')
        total_p += sum(1 for e in b if e[2] == 'r')
        lone_t, lone_p = [], []
        for i, j in align(a, b):
            ta = a[i] if i is not None else None
            pb = b[j] if j is not None else None
            if ta and pb and ta[2] == 'r' and pb[2] == 'r':
                found += 1
                exact += ta[4] == pb[4]
            else:
                if pb and pb[2] == 'r':
                    lone_p.append((pb, ta))
                if ta and ta[2] == 'r':
                    lone_t.append(ta)
        # Two voices' events at one onset are in no fixed order, so the alignment can pair a rest with the
        # other voice's note beside it: a lone rest of the export at the bar and onset of a lone rest of the
        # truth, of the same duration, is found all the same.
        for ta in list(lone_t):
            match = next((k for k, (pb, _) in enumerate(lone_p) if pb[0] == ta[0] and pb[1] == ta[1] and
                          pb[4] == ta[4]), None)
            if match is not None:
                del lone_p[match]
                lone_t.remove(ta)
                found += 1
                exact += 1
        if verbose:
            for pb, ta in lone_p:
                print(f'  extra rest  {name} staff {key} bar {pb[0] + 1} at {pb[1]} len {pb[4]}'
                      f' (truth {"nothing" if ta is None else "note" if ta[2] != "r" else "rest"})')
            for ta in lone_t:
                print(f'  missing rest {name} staff {key} bar {ta[0] + 1} at {ta[1]} len {ta[4]}')
    for key in p_staves[len(t_staves):]:
        total_p += sum(1 for e in pred[key] if e[2] == 'r')
    return total_t, total_p, found, exact


def times_of(root):
    """[(part index, bar index, beats, beat type, implicit bar)] of the printed time signatures."""
    found = []
    for pi, part in enumerate(root.findall('part')):
        for mi, meas in enumerate(part.findall('measure')):
            implicit = meas.get('implicit') == 'yes'
            for time in meas.iter('time'):
                if time.get('print-object') == 'no':
                    continue
                beats, beat_type = time.findtext('beats'), time.findtext('beat-type')
                if beats is None or beat_type is None:
                    continue
                found.append((pi, mi, beats.strip(), beat_type.strip(), implicit))
    return found


def time_counts(truth_root, pred_root, name, verbose):
    truth = times_of(truth_root)
    pred = {(p, m, b, t) for p, m, b, t, _ in times_of(pred_root)} if pred_root is not None else set()
    read = 0
    for part, bar, beats, beat_type, implicit in truth:
        ok = (part, bar, beats, beat_type) in pred
        if not ok and implicit:
            ok = (part, bar + 1, beats, beat_type) in pred
        read += ok
        if verbose and not ok:
            print(f'  missing time {name} part {part + 1} bar {bar + 1} {beats}/{beat_type}')
    return len(truth), read


def ratio(a, b):
    return f'{a / b:.3f}' if b else '-'


def main():
    args = [a for a in sys.argv[1:] if a != '-v']
    verbose = len(args) != len(sys.argv[1:])
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    tdir, pdir = args
    sums = [0] * 6
    print('score\ttruth rests\tread rests\tfound\texact\tprecision\trecall\ttimes\ttimes read')
    for f in sorted(os.listdir(tdir)):
        name, ext = os.path.splitext(f)
        path = os.path.join(pdir, name + '.musicxml')
        if ext != '.musicxml' or not os.path.exists(path):
            continue
        truth_root = score_omr.load(os.path.join(tdir, f))
        try:
            pred_root = score_omr.load(path)
        except Exception:  # an unreadable export holds nothing
            pred_root = None
        truth = score_omr.events(truth_root)
        pred = score_omr.events(pred_root) if pred_root is not None else {}
        counts = rest_counts(truth, pred, name, verbose) + time_counts(truth_root, pred_root, name, verbose)
        sums = [s + c for s, c in zip(sums, counts)]
        t, p, fd, ex, nt, rt = counts
        print(f'{name}\t{t}\t{p}\t{fd}\t{ex}\t{ratio(fd, p)}\t{ratio(fd, t)}\t{nt}\t{rt}')
    t, p, fd, ex, nt, rt = sums
    print(f'TOTAL\t{t}\t{p}\t{fd}\t{ex}\t{ratio(fd, p)}\t{ratio(fd, t)}\t{nt}\t{rt}')
    print(f'rests: precision {ratio(fd, p)} ({fd}/{p}), recall {ratio(fd, t)} ({fd}/{t}), same duration {ex}; '
          f'time signatures read {ratio(rt, nt)} ({rt}/{nt})')
    return 0


if __name__ == '__main__':
    sys.exit(main())
