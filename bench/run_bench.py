#!/usr/bin/env python3
"""Runs the benchmarks of the performance table, each contender in its own process, alternating
in rotated order over several rounds, and prints the medians with the machine's load.
Called by scripts/bench.sh (which builds the release preset and gives an X display)."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def run_once(argv):
    """Runs argv to its end; returns (wall ms, its output lines)."""
    start = time.perf_counter()
    proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    wall = (time.perf_counter() - start) * 1000
    if proc.returncode != 0:
        sys.exit(f"bench: {' '.join(argv)} failed ({proc.returncode}):\n{proc.stderr.decode()[-2000:]}")
    return wall, proc.stdout.decode().splitlines()


def run_measured(argv):
    """Runs argv to its end, its output dropped; returns (wall ms, the child's own peak resident MiB)."""
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_RDWR)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        try:
            os.execv(argv[0], argv)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter() - start) * 1000
    if status != 0:
        sys.exit(f"bench: {' '.join(map(str, argv))} failed (status {status})")
    return wall, usage.ru_maxrss / 1024.0


def rounds_of(contenders, rounds, runner):
    """{name: argv} → {name: [result per round]}, the order rotated every round."""
    names = list(contenders)
    results = {n: [] for n in names}
    for r in range(rounds):
        k = r % len(names)
        for name in names[k:] + names[:k]:
            results[name].append(runner(contenders[name]))
    return results


def med(values):
    return statistics.median(values) if values else float("nan")


def load():
    return "load average %.1f / %.1f / %.1f" % os.getloadavg()


def verdict(ok):
    return "met" if ok else "NOT met"


def until_first_frame(argv, fifo):
    """Starts argv and returns the ms until it has shown its first frame: the limit prints a line
    then, the game writes its first scene line to the trace (`fifo`) after the frame's present."""
    start = time.perf_counter()
    if fifo is None:
        proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        line = proc.stdout.readline()
        shown = time.perf_counter()
        proc.communicate()
        if b"shown" not in line:
            sys.exit(f"bench: {argv[0]} showed no frame")
    else:
        proc = subprocess.Popen(argv + ["--trace", str(fifo)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shown = None
        with open(fifo, "rb") as trace:
            for line in trace:
                if shown is None and b" scene " in line:
                    shown = time.perf_counter()
        proc.wait()
        if shown is None:
            sys.exit(f"bench: {argv[0]} showed no frame")
    if proc.returncode != 0:
        sys.exit(f"bench: {' '.join(argv)} failed ({proc.returncode})")
    return (shown - start) * 1000


def startup(b, rounds, data):
    quit_script = data / "quit.txt"
    quit_script.write_text("0 quit\n")
    fifo = data / "trace.fifo"
    os.mkfifo(fifo)
    game = [str(b / "desktop/glimmer-fete"), "--data", str(data / "start"), "--script", str(quit_script)]
    limit = [str(b / "bench/bench_start_limit")]
    contenders = {
        "game, window": (game + ["--size", "640x1136"], fifo),
        "limit, window": (limit, None),
        "game, headless": (game + ["--headless"], fifo),
        "limit, headless": (limit + ["--headless"], None),
    }
    for argv, f in contenders.values():  # the settings file exists, the programs' files are in the page cache
        until_first_frame(argv, f)
    res = rounds_of(contenders, rounds, lambda c: until_first_frame(*c))
    print("\n## Start: process start to the first frame shown (ms, median of %d)" % rounds)
    print("| mode | game | limit | game / limit | goal ≤ 1.15 |")
    print("| --- | ---: | ---: | ---: | --- |")
    for mode in ("window", "headless"):
        g, l = med(res["game, " + mode]), med(res["limit, " + mode])
        print(f"| {mode} | {g:.1f} | {l:.1f} | {g / l:.2f} | {verdict(g / l <= 1.15)} |")


def flow(b, rounds, quick):
    flow_bench = [str(b / "bench/bench_flow")] + (["--quick"] if quick else [])
    # As the game runs, a frame waits for the drawing of the one before; "finished" frames wait for
    # their own, so that the SDL_Renderer fallback, which has no such bound, has its drawing counted.
    contenders = {"gles2": flow_bench,
                  "gles2, finished": flow_bench + ["--finish"],
                  "SDL_Renderer, finished": flow_bench + ["--sdl-renderer", "--finish"]}
    res = rounds_of(contenders, rounds, lambda argv: run_once(argv)[1])

    def table(kind):
        """{contender: {name: [values per round]}} of the lines of one kind."""
        out = {}
        for contender, runs in res.items():
            rows = out.setdefault(contender, {})
            for run in runs:
                for line in run:
                    f = line.split()
                    if f[0] == kind:
                        rows.setdefault(f[1], []).append([float(x) for x in f[2:4]])
        return out

    def cell(rows, name, k):
        return med([v[k] for v in rows.get(name, [])])

    print("\n## Transitions: the longest frame of each, every frame drawn at 640 × 1136 (ms, median of %d)" % rounds)
    print("| transition | gles2 | gles2, finished | SDL_Renderer, finished | goal ≤ 20 ms (gles2) |")
    print("| --- | ---: | ---: | ---: | --- |")
    t = table("transition")
    worst = 0
    for name in t["gles2"]:
        g = cell(t["gles2"], name, 0)
        worst = max(worst, g)
        print(f"| {name} | {g:.1f} | {cell(t['gles2, finished'], name, 0):.1f} | "
              f"{cell(t['SDL_Renderer, finished'], name, 0):.1f} | {verdict(g <= 20)} |")
    print(f"Worst transition frame: {worst:.1f} ms: {verdict(worst <= 20)}")

    print("\n## Screens: frame cost once running and at their busiest (ms, median of %d; median / longest frame)"
          % rounds)
    print("| screen | gles2 | gles2, finished | SDL_Renderer, finished | gles2 screenshot |")
    print("| --- | ---: | ---: | ---: | ---: |")
    sc, shots = table("screen"), table("screenshot")["gles2"]
    for name in sc["gles2"]:
        cols = " | ".join(f"{cell(sc[c], name, 0):.2f} / {cell(sc[c], name, 1):.2f}" for c in contenders)
        print(f"| {name} | {cols} | {cell(shots, name, 0):.2f} |")
    # A screenshot while every frame is drawn waits for the frame in flight: two frames' time at most.
    longest = max(cell(shots, name, 0) for name in shots)
    print(f"Longest screenshot as the game runs: {longest:.1f} ms (no stall: ≤ 33 ms): {verdict(longest <= 33)}")


def png(b, rounds, quick):
    argv = [str(b / "bench/bench_png"), "--repetitions", "5" if quick else "21"]
    res = rounds_of({"png": argv}, rounds, lambda a: run_once(a)[1])["png"]
    rows = {}
    for run in res:
        for line in run:
            f = line.split()
            mode, what = f[2].split("-", 1)
            rows.setdefault((f[1], mode), {}).setdefault(what, []).append((float(f[3]), int(f[4])))
    print("\n## Saving a 640 × 1136 capture as PNG (ms, median of %d processes)" % rounds)
    print("| capture | pixels | encode | save (encode, write, rename) | KiB | former deflate alone | its KiB | "
          "size / former (≤ 1.10) | goal: save ≤ 8 ms |")
    print("| --- | --- | ---: | ---: | ---: | ---: | ---: | --- | --- |")
    for (capture, mode), whats in rows.items():
        ms = {w: med([v[0] for v in values]) for w, values in whats.items()}
        kib = {w: values[0][1] for w, values in whats.items()}
        ratio = kib["save"] / kib["libdeflate1-deflate"]
        print(f"| {capture} | {mode} | {ms['encode']:.2f} | {ms['save']:.2f} | {kib['save']} | "
              f"{ms['libdeflate1-deflate']:.2f} | {kib['libdeflate1-deflate']} | {ratio:.3f} {verdict(ratio <= 1.10)} | "
              f"{verdict(ms['save'] <= 8)} |")


def round_script(minutes, shots, path):
    """A round as a child plays it: title, phase chooser, each phase with taps and strokes, back to the
    chooser, again; `shots` screenshots spread over the play."""
    lines, t = [], 0.0
    phases = [(245, 610), (530, 610), (245, 371), (530, 371)]  # spa, make-up, dress-up, hidden objects
    def at(dt, text):
        nonlocal t
        t += dt
        lines.append(f"{t:.3f} {text}")
    at(5.5, "tap 617 370")  # play
    i = 0
    while t < minutes * 60 - 30:
        at(4.5, "tap %d %d" % phases[i % 4])
        at(6.0, "tap 384 600")
        for k in range(8):
            at(1.5, f"down {300 + 10 * k} 500")
            at(0.3, f"move {420 - 10 * k} 560")
            at(0.3, "up 420 560")
        at(3.0, "back")
        i += 1
    shot_dir = path.parent / "shots"
    shot_dir.mkdir(exist_ok=True)
    every = minutes * 60 / shots
    for s in range(shots):
        lines.append(f"{every * (s + 0.5):.3f} screenshot {shot_dir}/shot{s}.png")
    lines.sort(key=lambda l: float(l.split()[0]))
    lines.append(f"wait {minutes * 60:.1f}")
    path.write_text("\n".join(lines) + "\n")


def headless(b, rounds, data, quick):
    minutes = 1 if quick else 10
    script = data / "round.txt"
    round_script(minutes, 10, script)
    game = [str(b / "desktop/glimmer-fete"), "--headless", "--data", str(data / "round"), "--script", str(script)]
    short = data / "round1.txt"
    round_script(1, 10, short)
    window = [str(b / "desktop/glimmer-fete"), "--size", "640x1136", "--data", str(data / "round"), "--script",
              str(short)]
    short_game = game[:-1] + [str(short)]
    res = rounds_of({"screenshots only": game, "screenshots only, a 1-minute script": short_game}, rounds,
                    run_measured)
    # Drawing every frame of ten minutes takes minutes itself: once each.
    res["every frame drawn"] = [run_measured(game + ["--draw-every-frame"])]
    res["window, a 1-minute script at the display's pace"] = [run_measured(window)]
    print(f"\n## Headless scripted round: {minutes} minutes of play, 10 screenshots (screenshots only: median of "
          f"{rounds}; the others once)")
    print("| mode | wall s | × real time | peak MiB | goal ≥ 500 × | goal ≤ 150 MiB |")
    print("| --- | ---: | ---: | ---: | --- | --- |")
    for name, values in res.items():
        wall, rss = med([v[0] for v in values]) / 1000, max(v[1] for v in values)
        played = 60 if "1-minute" in name else minutes * 60
        speed = played / wall
        print(f"| {name} | {wall:.2f} | {speed:.0f} | {rss:.0f} | "
              f"{verdict(speed >= 500) if name == 'screenshots only' else ''} | {verdict(rss <= 150)} |")


def sprites(b, rounds, quick):
    frames = "30" if quick else "150"
    r = str(b / "bench/render/bench_render")
    kinds = ["engine", "sdl-renderer", "limit", "sfml-sprites", "sfml-batched"]
    print("\n## Rotating sprites: frame cost at 640 × 1136 (ms, median of %d processes of %s frames)" % (rounds, frames))
    print("| sprites | gles2 | SDL_Renderer | limit | SFML sprites | SFML batched | gles2 / limit (≤ 1.0) | gles2 / tougher SFML (≤ 0.9) | gles2 CPU / limit CPU |")
    print("| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |")
    octagons = None
    for n in ([1000] if quick else [300, 1000, 5000]):
        # At 1,000 the limit also draws each sprite as the octagon around its disc: what trimmed meshes would give.
        measured = kinds + (["limit-octagons"] if n == 1000 else [])
        contenders = {k: [r, "--kind", k, "--sprites", str(n), "--frames", frames] for k in measured}
        res = rounds_of(contenders, rounds, lambda a: run_once(a)[1][-1].split())
        wall = {k: med([float(v[1]) for v in res[k]]) for k in measured}
        cpu = {k: med([float(v[3]) for v in res[k]]) for k in measured}
        peer = min(wall["sfml-sprites"], wall["sfml-batched"])
        e = wall["engine"]
        print(f"| {n} | {e:.2f} | {wall['sdl-renderer']:.2f} | {wall['limit']:.2f} | {wall['sfml-sprites']:.2f} | "
              f"{wall['sfml-batched']:.2f} | {e / wall['limit']:.2f} {verdict(e <= wall['limit'])} | "
              f"{e / peer:.2f} {verdict(e <= 0.9 * peer)} | {cpu['engine'] / cpu['limit']:.2f} |")
        if "limit-octagons" in wall:
            octagons = (wall["limit-octagons"], cpu["limit-octagons"], wall["limit"], cpu["limit"])
    if octagons:
        ow, oc, qw, qc = octagons
        print(f"The limit with octagons at 1,000 sprites: wall {ow:.2f} ms ({ow / qw:.2f} × its quads), main-thread CPU "
              f"{oc:.2f} ms ({oc / qc:.2f} ×), the rest (llvmpipe drawing) {ow - oc:.2f} ms ({(ow - oc) / (qw - qc):.2f} ×)")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--build", default="build/release")
    p.add_argument("--rounds", type=int, default=0, help="rounds per benchmark (default: per benchmark)")
    p.add_argument("--smoke", action="store_true", help="one short round of each: proves they run, measures nothing")
    p.add_argument("--only", default="startup,flow,png,headless,sprites")
    a = p.parse_args()
    b = Path(a.build).resolve()
    if not os.environ.get("DISPLAY"):
        sys.exit("bench: needs a display for the window and SFML (scripts/bench.sh starts Xvfb)")
    def rounds(default):
        return 1 if a.smoke else (a.rounds or default)
    print(f"# Benchmarks ({'smoke run' if a.smoke else 'medians'}), {os.cpu_count()} cores, {load()} at start")
    with tempfile.TemporaryDirectory(prefix="glimmer-bench-") as tmp:
        data = Path(tmp)
        sections = {"startup": lambda: startup(b, rounds(21), data),
                    "flow": lambda: flow(b, rounds(5), a.smoke),
                    "png": lambda: png(b, rounds(5), a.smoke),
                    "headless": lambda: headless(b, rounds(5), data, a.smoke),
                    "sprites": lambda: sprites(b, rounds(9), a.smoke)}
        for name in a.only.split(","):
            started = time.perf_counter()
            sections[name]()
            print(f"({name}: {time.perf_counter() - started:.0f} s; {load()} at its end)")
    print(f"\n{load()} at the end")


if __name__ == "__main__":
    main()
