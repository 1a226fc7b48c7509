#!/usr/bin/env python3
"""A host of the SMS sending service in plain Python 3 (standard library only).

Queues one short message through Tessaly10.SMSManager and prints the events the service
raises until the message has been sent or has failed. The protocol is described in
docs/automation.md; run `tessaly10 --register` once before.

    sms_host.py PHONE TEXT [--device "/dev/ttyUSB0, 115200"] [--timeout SECONDS]

Exit status: 0 sent, 1 the send failed or timed out, 2 wrong arguments, 3 the service
could not be reached or raised an error.
"""

import argparse
import datetime
import json
import os
import socket
import subprocess
import sys
import time

PROG_ID = "Tessaly10.SMSManager"
DISCONNECTED = 0x80010108 - (1 << 32)  # the object invoked has disconnected


class AutomationError(Exception):
    """An error the server raised: number, source, description."""

    def __init__(self, number, source, description):
        super().__init__(f"error {number} ({source}) {description}")
        self.number, self.source, self.description = number, source, description


def data_home():
    return os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~/.local/share")


def runtime_dir():
    folder = os.environ.get("XDG_RUNTIME_DIR")
    if not folder:
        raise AutomationError(0x80080005 - (1 << 32), PROG_ID, "XDG_RUNTIME_DIR is not set")
    return folder


def class_record(prog_id):
    """The registration record that `--register` wrote: ProgID, executable, instancing."""
    path = os.path.join(data_home(), "Verno", "automation", prog_id.lower() + ".json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError:
        raise AutomationError(429, prog_id, "Cannot create object (not registered)")


def connect(record, start_timeout=5.0):
    """The per-user socket of the multi-use server; starts the server when none runs."""
    name = os.path.basename(record["executable"])
    path = os.path.join(runtime_dir(), "Verno", name + ".socket")

    def attempt():
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(path)
            return s
        except OSError:
            s.close()
            return None

    s = attempt()
    if s:
        return s
    subprocess.Popen([record["executable"], "--automation-socket"], stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + start_timeout
    while time.monotonic() < deadline:
        s = attempt()
        if s:
            return s
        time.sleep(0.05)
    raise AutomationError(0x80080005 - (1 << 32), record["progId"], "Server execution failed")


def to_wire(value):
    """A Python value as the protocol carries it."""
    if isinstance(value, datetime.datetime):
        return {"date": value.strftime("%Y-%m-%dT%H:%M:%S")}
    if isinstance(value, (list, tuple)):
        return [to_wire(v) for v in value]
    return value


class Connection:
    """One JSON-RPC 2.0 conversation, one JSON object per line, in both directions."""

    def __init__(self, sock, on_event):
        self.sock = sock
        self.buffer = b""
        self.on_event = on_event
        self.next_id = 1

    def send(self, message):
        self.sock.sendall((json.dumps(message, separators=(",", ":")) + "\n").encode("utf-8"))

    def handle(self, message):
        """A request or notification from the server: an event of an object."""
        params = message.get("params", {})
        self.on_event(params.get("event"), params.get("args", []))
        if "id" in message:  # the server waits for the answer before it goes on
            self.send({"jsonrpc": "2.0", "id": message["id"], "result": None})

    def receive(self, timeout=None):
        """The next message; socket.timeout when none comes within timeout seconds."""
        while b"\n" not in self.buffer:
            self.sock.settimeout(timeout)
            chunk = self.sock.recv(65536)
            if not chunk:
                raise AutomationError(DISCONNECTED, PROG_ID, "The object invoked has disconnected")
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return json.loads(line.decode("utf-8"))

    def request(self, method, params):
        """Sends a request and serves events until its answer arrives."""
        request_id = self.next_id
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": request_id, "method": method, "params": params})
        while True:
            message = self.receive()
            if "method" in message:
                self.handle(message)
            elif message.get("id") == request_id:
                if "error" in message:
                    error = message["error"]
                    data = error.get("data", {})
                    raise AutomationError(data.get("number", error.get("code")), data.get("source", PROG_ID),
                                          data.get("description", error.get("message", "")))
                return message.get("result")

    def serve_events(self, seconds):
        """Handles what the server sends for a while (events between calls)."""
        try:
            self.handle(self.receive(seconds))
        except (socket.timeout, TimeoutError):
            pass


def main():
    parser = argparse.ArgumentParser(description="Queue one SMS through " + PROG_ID + " and print its events.")
    parser.add_argument("phone")
    parser.add_argument("text")
    parser.add_argument("--device", help='the modem, "PATH, SPEED"; the stored settings when left out')
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds to wait for the result")
    args = parser.parse_args()

    outcome = {}

    def on_event(name, values):
        print("event", name, json.dumps(values), flush=True)
        if name in ("SMSSent", "SMSSentFailed") and values[:2] == [args.phone, args.text]:
            outcome["sent"] = name == "SMSSent"

    try:
        record = class_record(PROG_ID)
        connection = Connection(connect(record), on_event)
        try:
            made = connection.request("create", {"progId": PROG_ID})
        except AutomationError as e:
            if e.number != DISCONNECTED:
                raise
            # A server that was ending after its last client: the next connection finds a new one.
            connection = Connection(connect(record), on_event)
            made = connection.request("create", {"progId": PROG_ID})
        handle = made["object"]

        def call(member, *values):
            result = connection.request("call", {"object": handle, "member": member, "args": to_wire(list(values))})
            return result.get("value")

        if args.device:
            settings = call("GetDeviceSettings")
            settings[4] = args.device  # ConnectionParameter
            call("SetDeviceSettings", settings)
            call("RestartService")
        due = datetime.datetime.now() - datetime.timedelta(minutes=1)
        call("Send", args.phone, args.text, due)
        print("queued; messages waiting:", call("queueCount"), flush=True)

        deadline = time.monotonic() + args.timeout
        while "sent" not in outcome and time.monotonic() < deadline:
            connection.serve_events(max(0.05, deadline - time.monotonic()))
        connection.request("release", {"object": handle})
        connection.sock.close()
    except AutomationError as e:
        print(e, file=sys.stderr)
        return 3
    if "sent" not in outcome:
        print("no result within", args.timeout, "seconds", file=sys.stderr)
        return 1
    print("sent" if outcome["sent"] else "failed", flush=True)
    return 0 if outcome["sent"] else 1


if __name__ == "__main__":
    sys.exit(main())
