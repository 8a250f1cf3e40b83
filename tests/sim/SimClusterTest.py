#!/usr/bin/python3
"""The cluster runner (scripts/sim-cluster) as a studio runs it: against a real Dask scheduler
and two worker processes on 127.0.0.1, one of them killed while it plays a shard, and on a
local cluster of its own for a study of variants. Each study's reports are the bytes farm sim
writes on one machine for the same options.

Needs Debian's python3-distributed; without it the test is skipped and says why.
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

try:
    import distributed
except ImportError:
    print("SKIPPED: python3-distributed is not installed (scripts/install-deps installs it)")
    sys.exit(77)

FARM = os.environ["FARM"]
RUNNER = os.environ["SIM_CLUSTER"]
REPORTS = ("report.json", "report.csv", "report.html")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def children(pid):
    """The processes whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        if int(stat[stat.rindex(")") + 2:].split()[1]) == pid:
            found.append(int(entry))
    return found


def command_line(pid):
    try:
        return read(f"/proc/{pid}/cmdline").split(b"\0")
    except OSError:
        return []


def farm_sim(folder, options):
    """The study played by farm sim on this machine alone: its report folder."""
    out = os.path.join(folder, "one-machine")
    subprocess.run([FARM, "sim", *options, "--out", out], check=True, capture_output=True)
    return out


class ClusterTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory(prefix="farm-cluster-")
        self.folder = self.temp.name
        self.started = []

    def tearDown(self):
        for process in self.started:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        self.temp.cleanup()

    def start(self, module, *arguments):
        """A scheduler or worker of Dask's, in a process group of its own."""
        process = subprocess.Popen([sys.executable, "-m", module, *arguments],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        self.started.append(process)
        return process

    def start_cluster(self):
        address_file = os.path.join(self.folder, "scheduler.json")
        self.start("distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", "0",
                   "--no-dashboard", "--scheduler-file", address_file)
        for _ in range(300):
            if os.path.isfile(address_file) and os.path.getsize(address_file) > 0:
                break
            time.sleep(0.05)
        address = json.loads(read(address_file))["address"]
        workers = {name: self.start("distributed.cli.dask_worker", address, "--nthreads", "1",
                                    "--no-nanny", "--no-dashboard", "--host", "127.0.0.1",
                                    "--name", name)
                   for name in ("w1", "w2")}
        with distributed.Client(address, timeout=30) as client:
            client.wait_for_workers(2, timeout=30)
        return address, workers

    def assertSameReports(self, a, b):
        for name in REPORTS:
            self.assertTrue(read(os.path.join(a, name)), name)
            self.assertEqual(read(os.path.join(a, name)), read(os.path.join(b, name)), name)

    def test_a_shard_whose_worker_died_is_played_again_and_the_report_is_one_machines(self):
        study = ["--players", "6", "--hours", "0.3", "--seed", "5"]
        address, workers = self.start_cluster()
        out = os.path.join(self.folder, "cluster")
        runner = subprocess.Popen([RUNNER, "--scheduler", address, "--shards", "3", "--farm", FARM,
                                   "--out", out, *study],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        # The moment w1 plays a shard, its machine goes: the worker and what it started.
        killed = None
        deadline = time.monotonic() + 60
        while killed is None and runner.poll() is None and time.monotonic() < deadline:
            for child in children(workers["w1"].pid):
                line = command_line(child)
                if b"--shard" in line:
                    killed = line[line.index(b"--shard") + 1].decode()
                    os.killpg(workers["w1"].pid, signal.SIGKILL)
                    break
            time.sleep(0.005)
        said, _ = runner.communicate(timeout=120)
        self.assertIsNotNone(killed, said)
        self.assertEqual(runner.returncode, 0, said)
        self.assertIn("worker w1 left", said)
        self.assertIn(f"shard {killed} played by worker w2", said)
        self.assertSameReports(out, farm_sim(self.folder, study))

    def test_a_study_plays_every_variant_into_its_own_report_and_compares_them(self):
        shipped = read(os.path.join(os.path.dirname(FARM), "assets", "farm.json"))
        with open(os.path.join(self.folder, "dear-barn.json"), "wb") as f:
            f.write(shipped.replace(b'"price": 10', b'"price": 30', 1))
        study = {"hours": 0.05, "seed": 3, "players": 3,
                 "variants": [{"name": "shipped"},
                              {"name": "dear-barn", "layout": "dear-barn.json", "players": 4},
                              {"name": "flaky-ads", "sandbox": "flaky", "sessions": 2}]}
        study_file = os.path.join(self.folder, "study.json")
        with open(study_file, "w") as f:
            json.dump(study, f)
        out = os.path.join(self.folder, "study")
        played = subprocess.run([RUNNER, "--workers", "2", "--farm", FARM, "--study", study_file,
                                 "--out", out], capture_output=True, text=True, timeout=120)
        self.assertEqual(played.returncode, 0, played.stdout + played.stderr)
        runs = {name: json.loads(read(os.path.join(out, name, "report.json")))["run"]
                for name in ("shipped", "dear-barn", "flaky-ads")}
        self.assertEqual([runs[n]["players"] for n in runs], [3, 4, 3])
        self.assertEqual(runs["dear-barn"]["layout"], "dear-barn.json")
        self.assertEqual(runs["flaky-ads"]["sandbox"], "flaky")
        self.assertEqual(runs["flaky-ads"]["sessions"], 2)
        self.assertSameReports(
            os.path.join(out, "dear-barn"),
            farm_sim(self.folder, ["--players", "4", "--hours", "0.05", "--seed", "3",
                                   "--layout", os.path.join(self.folder, "dear-barn.json")]))
        page = read(os.path.join(out, "compare.html")).decode()
        self.assertIn("Farm balance: A, B and C", page)
        self.assertIn("A (shipped)", page)
        self.assertIn("C (flaky-ads)", page)

    def test_a_study_that_cannot_be_played_as_written_is_refused_before_any_play(self):
        cases = [
            ("no variants", {"variants": []}, "lists no variants"),
            ("a name twice", {"variants": [{"name": "a"}, {"name": "a"}]}, "is in"),
            ("a name that is a path", {"variants": [{"name": "../a"}]}, "no usable name"),
            ("an unknown field", {"variants": [{"name": "a", "price": 3}]}, "unknown fields"),
            ("a missing farm file", {"variants": [{"name": "a", "layout": "none.json"}]},
             "Cannot read"),
            ("a count that is no number", {"players": "many", "variants": [{"name": "a"}]},
             "players of the wrong kind"),
        ]
        for what, study, says in cases:
            study_file = os.path.join(self.folder, "bad.json")
            with open(study_file, "w") as f:
                json.dump(study, f)
            played = subprocess.run([RUNNER, "--farm", FARM, "--study", study_file, "--out",
                                     os.path.join(self.folder, "bad")],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(played.returncode, 2, what)
            self.assertIn(says, played.stderr, what)
            self.assertFalse(os.path.exists(os.path.join(self.folder, "bad")), what)


if __name__ == "__main__":
    unittest.main()
