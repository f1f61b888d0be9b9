"""Engines for batches beyond one machine, started and stopped by the tests themselves: ssh
hosts on loopback addresses and a one-node Slurm cluster, each with throwaway keys and
configuration in a temporary folder, and the README's recipes that the tests run.

Each host and the Slurm node run in a PID and mount namespace of their own: stopping one
ends every process it started, as a machine that goes down would, and what a host mounts
(a /run of its own for sshd, its own home) is seen by nobody else.
"""
import os
import pwd
import re
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import time

SKIP_CODE = 77
SSH_PROGRAMS = ["sshd", "ssh", "ssh-keygen", "unshare", "parallel", "rsync"]
SLURM_PROGRAMS = ["munged", "slurmctld", "slurmd", "sbatch", "squeue", "sinfo", "scancel",
                  "scontrol", "unshare"]
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class EngineMissing(Exception):
    """An engine that cannot start on this machine: no root, or a package missing."""


def skip_or_fail(reason):
    """Ends a test program whose engine cannot start: skipped, unless the environment asks
    for every engine to run (scripts/test.sh does), then failed."""
    if os.environ.get("ZOTLINGS_REQUIRE_ENGINES") == "1":
        print(f"FAILED: {reason}; ZOTLINGS_REQUIRE_ENGINES=1 asks for every engine")
        sys.exit(1)
    print(f"SKIPPED: {reason}")
    sys.exit(SKIP_CODE)


def require(what, programs):
    missing = [p for p in programs if shutil.which(p) is None]
    if missing:
        raise EngineMissing(f"{what} cannot start without {', '.join(missing)} "
                            "(run scripts/install-deps.sh)")
    if os.geteuid() != 0:
        raise EngineMissing(f"{what} cannot start without root (for logins and namespaces "
                            "of their own)")
    probe = subprocess.run(["unshare", "--mount", "--pid", "--fork", "--mount-proc", "true"],
                           capture_output=True, text=True, stdin=subprocess.DEVNULL)
    if probe.returncode != 0:
        raise EngineMissing(f"{what} cannot start: this machine makes no namespaces "
                            f"({probe.stderr.strip()})")


def binary_when_engine_starts(what, programs):
    """The program under test, from the command line, once the engine is known to start;
    otherwise the test program ends here, skipped or failed."""
    binary = os.path.abspath(sys.argv.pop(1))
    try:
        require(what, programs)
    except EngineMissing as missing:
        skip_or_fail(str(missing))
    return binary


def free_port(address="127.0.0.1"):
    with socket.socket() as s:
        s.bind((address, 0))
        return s.getsockname()[1]


def wait_for(condition, what, timeout=60, every=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {timeout} s for {what}")
        time.sleep(every)


def write(path, text, mode=0o644):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


class Namespace:
    """A shell script run as the first process of a PID and mount namespace of its own."""

    def __init__(self, script, log):
        with open(log, "ab") as out:
            self.process = subprocess.Popen(
                ["unshare", "--mount", "--pid", "--fork", "--kill-child", "--mount-proc",
                 "sh", "-c", script],
                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        """Ends every process of the namespace at once."""
        if self.running():
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()


class SshHosts:
    """ssh hosts on the loopback addresses 127.0.0.2, 127.0.0.3 and on, an sshd each, named
    in an ssh client configuration of their own, which ssh_command uses (as GNU parallel's
    PARALLEL_SSH). Every host has a folder of its own that is its home: mounted in its
    namespace where a login starts (the user's home in the password file) and at home, so
    that ~ here and on every host is the same path, as on a cluster."""

    def __init__(self, folder, names, home):
        require("the ssh hosts", SSH_PROGRAMS)
        self.folder, self.home = folder, home
        self.config = os.path.join(folder, "ssh_config")
        self.ssh_command = f"ssh -F {shlex.quote(self.config)}"
        self.hosts = {}
        user = pwd.getpwuid(os.geteuid())
        key = os.path.join(folder, "client_key")
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key], check=True)
        shutil.copy(key + ".pub", os.path.join(folder, "authorized_keys"))
        client = []
        try:
            for number, name in enumerate(names):
                address = f"127.0.0.{number + 2}"
                port = free_port(address)
                own = os.path.join(folder, name)
                os.makedirs(os.path.join(own, "home"))
                host_key = os.path.join(own, "host_key")
                subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", host_key],
                               check=True)
                config = os.path.join(own, "sshd_config")
                write(config, "\n".join([
                    f"ListenAddress {address}:{port}",
                    f"HostKey {host_key}",
                    f"AuthorizedKeysFile {os.path.join(folder, 'authorized_keys')}",
                    f"PidFile {os.path.join(own, 'sshd.pid')}",
                    "StrictModes no", "UsePAM no", "PasswordAuthentication no",
                    "KbdInteractiveAuthentication no", "PermitRootLogin prohibit-password",
                    "MaxStartups 100", "MaxSessions 100", ""]))
                client += [f"Host {name}", f"  HostName {address}", f"  Port {port}",
                           f"  User {user.pw_name}", f"  IdentityFile {key}",
                           "  IdentitiesOnly yes", "  StrictHostKeyChecking no",
                           "  UserKnownHostsFile /dev/null", "  BatchMode yes",
                           "  LogLevel ERROR", "  ConnectTimeout 10"]
                own_home = shlex.quote(os.path.join(own, "home"))
                script = " && ".join([
                    "mount -t tmpfs -o mode=755 zotlings-host /run", "mkdir -m 755 /run/sshd",
                    f"mount --bind {own_home} {shlex.quote(user.pw_dir)}",
                    f"mount --bind {own_home} {shlex.quote(home)}",
                    f"exec {shutil.which('sshd')} -D -e -f {shlex.quote(config)}"])
                self.hosts[name] = Namespace(script, os.path.join(own, "sshd.log"))
            write(self.config, "\n".join(client) + "\n")
            for name in names:
                wait_for(lambda: self.ssh(name, "true").returncode == 0, f"sshd on {name}", 30,
                         0.1)
        except BaseException:
            self.stop_all()
            raise

    def ssh(self, name, command):
        return subprocess.run([*shlex.split(self.ssh_command), name, command],
                              capture_output=True, stdin=subprocess.DEVNULL, timeout=60)

    def home_of(self, name):
        return os.path.join(self.folder, name, "home")

    def stop(self, name):
        self.hosts[name].stop()

    def stop_all(self):
        for host in self.hosts.values():
            host.stop()


class SlurmCluster:
    """A one-node Slurm cluster on 127.0.0.1: munged with a throwaway key, slurmctld and
    slurmd, configured in a temporary folder that SLURM_CONF names for the clients. The node
    runs in a namespace of its own, so that stopping it ends every job step it started."""

    def __init__(self, folder, cpus, partition="compute"):
        require("the Slurm cluster", SLURM_PROGRAMS)
        self.folder = folder
        self.processes = []
        self.node = None
        munge = os.path.join(folder, "munge")
        os.makedirs(munge, mode=0o700)
        key = os.path.join(munge, "munge.key")
        write(key, os.urandom(512).hex(), 0o600)
        socket_path = os.path.join(folder, "munge.socket")
        for name in ("state", "spool", "log"):
            os.makedirs(os.path.join(folder, name))
        plugstack = os.path.join(folder, "plugstack.conf")
        write(plugstack, "")
        self.config = os.path.join(folder, "slurm.conf")
        path = lambda name: os.path.join(folder, name)
        write(self.config, "\n".join([
            "ClusterName=zotlings-test",
            f"SlurmctldHost={socket.gethostname().split('.')[0]}(127.0.0.1)",
            f"SlurmctldPort={free_port()}", f"SlurmdPort={free_port()}",
            "AuthType=auth/munge", f"AuthInfo=socket={socket_path}", "CredType=cred/munge",
            f"SlurmUser={pwd.getpwuid(os.geteuid()).pw_name}", "SlurmdUser=root",
            f"StateSaveLocation={path('state')}", f"SlurmdSpoolDir={path('spool')}",
            f"SlurmctldPidFile={path('slurmctld.pid')}", f"SlurmdPidFile={path('slurmd.pid')}",
            f"SlurmctldLogFile={path('log/slurmctld.log')}",
            f"SlurmdLogFile={path('log/slurmd.log')}", f"PlugStackConfig={plugstack}",
            "ProctrackType=proctrack/linuxproc", "TaskPlugin=task/none",
            "SelectType=select/cons_tres", "SelectTypeParameters=CR_Core",
            "SchedulerType=sched/builtin", "SchedulerParameters=batch_sched_delay=0",
            "MpiDefault=none", "ReturnToService=2",
            "JobCompType=jobcomp/none", "AccountingStorageType=accounting_storage/none",
            "JobAcctGatherType=jobacct_gather/none", "MailProg=/bin/true", "KillWait=2",
            # More processors than the machine has would drain the node.
            f"NodeName=zotnode NodeAddr=127.0.0.1 CPUs={min(cpus, os.cpu_count())} "
            "State=UNKNOWN",
            f"PartitionName={partition} Nodes=zotnode Default=YES MaxTime=INFINITE State=UP",
            ""]))
        self.env = dict(os.environ, SLURM_CONF=self.config)
        log = open(path("log/daemons.log"), "ab")
        try:
            self.processes.append(subprocess.Popen(
                ["munged", "-F", "--force", f"--socket={socket_path}", f"--key-file={key}",
                 f"--log-file={path('log/munged.log')}", f"--pid-file={path('munged.pid')}",
                 f"--seed-file={path('munged.seed')}"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT))
            wait_for(lambda: os.path.exists(socket_path), "munged's socket", 30)
            self.processes.append(subprocess.Popen(
                ["slurmctld", "-D", "-f", self.config], env=self.env, stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT))
            self.node = Namespace(
                f"exec slurmd -D -N zotnode -f {shlex.quote(self.config)}",
                path("log/daemons.log"))
            wait_for(lambda: self.client("sinfo", "-h", "-N", "-o", "%T").stdout.strip()
                     == "idle", "the Slurm node to be idle", 60, 0.2)
        except BaseException:
            self.stop()
            raise
        finally:
            log.close()

    def client(self, *command, cwd=None, check=False):
        return subprocess.run(command, env=self.env, cwd=cwd, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=60, check=check)

    def jobs(self):
        return self.client("squeue", "-h", "-o", "%i %T").stdout.split("\n")

    def wait_until_idle(self, timeout=180):
        wait_for(lambda: self.client("squeue", "-h").stdout.strip() == "",
                 "every job to end", timeout, 0.2)

    def stop(self):
        if self.node is not None and self.node.running():
            self.client("scancel", "--quiet", "--full", "--user",
                        pwd.getpwuid(os.geteuid()).pw_name)
            self.node.stop()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def readme_recipe(marker, replacements):
    """The README's indented block after the line "<!-- marker -->", without its indent,
    each (old, new) of replacements made; old must be in the block, so that a changed
    README fails the test instead of drifting from what the test runs."""
    with open(os.path.join(REPOSITORY, "README.md"), encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"<!-- " + re.escape(marker) + r" -->\n\n((?:    .*\n|\n)+)", text)
    if not found:
        raise AssertionError(f"README.md has no block after <!-- {marker} -->")
    block = "\n".join(line[4:] for line in found.group(1).rstrip("\n").split("\n"))
    for old, new in replacements:
        if old not in block:
            raise AssertionError(f"README.md's {marker} block no longer has {old!r}")
        block = block.replace(old, new)
    return block


def readme_commands(marker, replacements):
    """The commands of a README recipe: its lines, those ended by a backslash joined to the
    next."""
    commands, command = [], []
    for line in readme_recipe(marker, replacements).split("\n"):
        command.append(line)
        if not line.endswith("\\"):
            commands.append("\n".join(command))
            command = []
    return commands
