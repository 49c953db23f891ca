#!/usr/bin/env python3
"""Start-up of the program, step by step: runs it N times with PLINTHOR_TRACE_START and prints the
median time of each step in ms since the exec, until it reports the console painted.

  scripts/trace-start.py [--runs N] [--data FOLDER] [--exe PATH] [--env NAME=VALUE ...]

--data is the XDG data home the program starts with (a bout saved there is brought back); by
default an empty temporary one. The platform is QT_QPA_PLATFORM's (offscreen when unset)."""
import argparse, os, statistics, subprocess, tempfile, time

ap = argparse.ArgumentParser()
ap.add_argument("--runs", type=int, default=9)
ap.add_argument("--data")
ap.add_argument("--exe", default=os.path.join(os.path.dirname(__file__), "..", "build", "app", "plinthor"))
ap.add_argument("--env", action="append", default=[])
ap.add_argument("--all", action="store_true", help="print every run's lines")
a = ap.parse_args()

tmp = tempfile.mkdtemp(prefix="plinthor-trace-")
os.chmod(tmp, 0o700)
steps = {}
order = []
for run in range(a.runs):
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    env["XDG_DATA_HOME"] = a.data or os.path.join(tmp, "data")
    env["XDG_CONFIG_HOME"] = os.path.join(tmp, "config")
    env["XDG_RUNTIME_DIR"] = tmp
    for kv in a.env:
        k, v = kv.split("=", 1)
        env[k] = v
    env["PLINTHOR_TRACE_START"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
    p = subprocess.Popen([a.exe], env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    seen = set()
    for line in p.stderr:
        if a.all:
            print(line.rstrip())
        if not line.startswith("trace "):
            continue
        _, ms, step = line.rstrip().split(" ", 2)
        if step in seen:
            continue
        seen.add(step)
        if step not in steps:
            steps[step] = []
            order.append(step)
        steps[step].append(float(ms))
        if step.startswith("started"):
            break
    p.terminate()
    p.wait()
with open("/proc/loadavg") as f:
    load = " ".join(f.read().split()[:3])
print(f"{a.runs} runs, load average at the end {load}")
print("| step | ms since exec (median) | min | max |")
print("|---|---:|---:|---:|")
for s in sorted(order, key=lambda s: statistics.median(steps[s])):
    v = steps[s]
    print(f"| {s} | {statistics.median(v):.1f} | {min(v):.1f} | {max(v):.1f} |")
