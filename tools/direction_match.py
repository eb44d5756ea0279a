#!/usr/bin/env python3
"""Counts how many directions of the truth (dynamics, words, tempo marks) a recognised export holds at the
same part and bar.

usage: direction_match.py TRUTHDIR OUTDIR [-v]
  TRUTHDIR  the MusicXML truth of the pages (e.g. corpus/scores-pages)
  OUTDIR    the exports of the same scores, one NAME.musicxml per truth file (as omr-notes writes them)
  -v        lists every truth direction that is missing from its bar

A direction is found when the export's part of the same position (first part, second part, ...) has, in the
bar of the same number, a direction of the same kind and content: a dynamic of the same name, words of the
same text (case and spacing ignored), a metronome mark of the same beat unit and rate. Prints one row per
score and the total, then the missing ones by kind and by what the export has in their place.
"""

import collections
import os
import re
import sys
import xml.etree.ElementTree as ET


def local(tag):
    return tag.rsplit('}', 1)[-1]


def normal_words(text):
    return re.sub(r'\s+', ' ', (text or '').strip().lower())


def directions_of(path):
    """[(part index, bar number, kind, content)] of a MusicXML file."""
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError):
        return None
    found = []
    parts = [p for p in root if local(p.tag) == 'part']
    for index, part in enumerate(parts):
        for measure in part:
            if local(measure.tag) != 'measure':
                continue
            number = measure.get('number', '')
            for direction in measure.iter():
                if local(direction.tag) != 'direction':
                    continue
                for kind in direction:
                    if local(kind.tag) != 'direction-type':
                        continue
                    for item in kind:
                        name = local(item.tag)
                        if name == 'dynamics':
                            for mark in item:
                                tag = local(mark.tag)
                                value = (mark.text or '').strip() if tag == 'other-dynamics' else tag
                                found.append((index, number, 'dynamics', value))
                        elif name == 'words':
                            words = normal_words(item.text)
                            if words:
                                found.append((index, number, 'words', words))
                        elif name == 'metronome':
                            unit = ''.join(local(e.tag) == 'beat-unit' and (e.text or '') or '' for e in item)
                            rate = ''.join(local(e.tag) == 'per-minute' and (e.text or '') or '' for e in item)
                            found.append((index, number, 'metronome', unit.strip() + '=' + rate.strip()))
    return found


def main():
    args = [a for a in sys.argv[1:] if a != '-v']
    verbose = '-v' in sys.argv[1:]
    if len(args) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    truth_dir, out_dir = args
    total_truth = total_found = 0
    missing_kinds = collections.Counter()
    elsewhere = collections.Counter()
    print('%-48s %6s %6s' % ('score', 'truth', 'found'))
    for name in sorted(os.listdir(truth_dir)):
        if not name.endswith('.musicxml'):
            continue
        truth = directions_of(os.path.join(truth_dir, name)) or []
        exported = directions_of(os.path.join(out_dir, name))
        if exported is None:
            exported = []
        left = collections.Counter(exported)
        anywhere = collections.Counter((k, c) for _, _, k, c in exported)
        same_bar = collections.Counter((p, b, k) for p, b, k, _ in exported)
        found = 0
        for item in truth:
            if left[item] > 0:
                left[item] -= 1
                found += 1
                continue
            part, bar, kind, content = item
            missing_kinds[kind] += 1
            if anywhere[(kind, content)] > 0:
                why = 'same content elsewhere'
            elif same_bar[(part, bar, kind)] > 0:
                why = 'other content in the bar'
            else:
                why = 'nothing like it'
            elsewhere[why] += 1
            if verbose:
                print('  missing %s part %d bar %s %s %r (%s)' % (name, part, bar, kind, content, why))
        total_truth += len(truth)
        total_found += found
        print('%-48s %6d %6d' % (name[:-len('.musicxml')][:48], len(truth), found))
    print('%-48s %6d %6d' % ('total', total_truth, total_found))
    print('missing by kind: ' + ', '.join('%s %d' % kv for kv in sorted(missing_kinds.items())))
    print('missing because: ' + ', '.join('%s %d' % kv for kv in sorted(elsewhere.items())))
    return 0


if __name__ == '__main__':
    sys.exit(main())
