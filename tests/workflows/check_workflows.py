#!/usr/bin/env python3
"""Checks every GitHub Actions workflow in a folder.

usage: check_workflows.py WORKFLOW_DIR CHECKED_VERSIONS

For each .yml or .yaml file in WORKFLOW_DIR: it parses as YAML; each job's
`runs-on` names only runner images listed in CHECKED_VERSIONS (a matrix
value is followed into the job's matrix); each `uses:` names an action at a
major release listed there (or an action of this repository, ./...); and
each `run:` block passes shellcheck, so its shell must be bash or sh: a
block for PowerShell (GitHub's default on Windows, unless the job or the
workflow sets `defaults: run: shell: bash`), cmd or any other shell is a
fault, since nothing here could check it. Prints one line per fault,
FILE:LINE: what, and exits 1 if there is any.

CHECKED_VERSIONS holds `checked YYYY-MM-DD`, then `image NAME` and
`action OWNER/NAME@vMAJOR` lines; `#` starts a comment.
"""

import datetime
import os
import re
import subprocess
import sys

try:
    import yaml
except ImportError:
    sys.exit("check_workflows.py needs PyYAML: install the Debian package python3-yaml")

EXPRESSION = re.compile(r"\$\{\{.*?\}\}")
MATRIX_VALUE = re.compile(r"^\$\{\{\s*matrix\.([A-Za-z0-9_-]+)\s*\}\}$")
SHELLCHECKED = {"bash", "sh"}


class CheckedVersions:
    def __init__(self, path):
        self.path = path
        self.images = set()
        self.actions = set()
        self.date = None
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                words = line.split("#", 1)[0].split()
                if not words:
                    continue
                if len(words) != 2 or words[0] not in ("checked", "image", "action"):
                    raise SystemExit("%s:%d: expected `checked DATE`, `image NAME` or "
                                     "`action OWNER/NAME@vN`" % (path, number))
                kind, value = words
                if kind == "checked":
                    try:
                        self.date = datetime.date.fromisoformat(value)
                    except ValueError:
                        raise SystemExit("%s:%d: %r is not a date YYYY-MM-DD"
                                         % (path, number, value)) from None
                elif kind == "image":
                    self.images.add(value)
                else:
                    self.actions.add(value)
        if self.date is None:
            raise SystemExit("%s: no `checked YYYY-MM-DD` line" % path)


class Workflow:
    """One workflow file and the faults found in it."""

    def __init__(self, path, versions):
        self.path = path
        self.versions = versions
        self.faults = []

    def fault(self, node, message):
        self.faults.append((node.start_mark.line + 1, message))

    def check(self):
        with open(self.path, encoding="utf-8") as f:
            text = f.read()
        try:
            root = yaml.compose(text)
        except yaml.YAMLError as error:
            mark = getattr(error, "problem_mark", None)
            self.faults.append((mark.line + 1 if mark else 1, "not YAML: %s" % error))
            return
        if not isinstance(root, yaml.MappingNode):
            self.faults.append((1, "a workflow is a mapping with `jobs`"))
            return
        workflow_shell = default_shell(root)
        jobs = value_of(root, "jobs")
        if not isinstance(jobs, yaml.MappingNode):
            self.fault(root, "no `jobs` mapping")
            return
        for _, job in jobs.value:
            if isinstance(job, yaml.MappingNode):
                self.check_job(job, workflow_shell)

    def check_job(self, job, workflow_shell):
        images = self.check_runs_on(job)
        shell = default_shell(job) or workflow_shell
        if shell is None:
            # GitHub's default: PowerShell on Windows, bash elsewhere.
            windows = any(image.startswith("windows") for image in images)
            shell = "pwsh" if windows else "bash"
        uses = value_of(job, "uses")  # a reusable workflow
        if uses is not None:
            self.check_uses(uses)
        steps = value_of(job, "steps")
        for step in steps.value if isinstance(steps, yaml.SequenceNode) else []:
            if not isinstance(step, yaml.MappingNode):
                continue
            uses = value_of(step, "uses")
            if uses is not None:
                self.check_uses(uses)
            run = value_of(step, "run")
            if isinstance(run, yaml.ScalarNode):
                step_shell = (scalar(value_of(step, "shell")) or shell).split()[0]
                if step_shell in SHELLCHECKED:
                    self.shellcheck(run, step_shell)
                else:
                    self.fault(run, "run: a %s block, which shellcheck cannot read and nothing "
                               "here checks; write it for bash" % step_shell)

    def check_runs_on(self, job):
        """The images the job may run on, each one checked."""
        node = value_of(job, "runs-on")
        if node is None:
            if value_of(job, "uses") is None:
                self.fault(job, "job without `runs-on`")
            return []
        names = []
        for name_node in node.value if isinstance(node, yaml.SequenceNode) else [node]:
            names.extend(self.image_names(job, name_node))
        for name_node, name in names:
            if name not in self.versions.images:
                self.fault(name_node, "runs-on: %s is not among the images checked on %s (%s)"
                           % (name, self.versions.date, self.versions.path))
        return [name for _, name in names]

    def image_names(self, job, node):
        """(node, name) for a runs-on value, following ${{ matrix.NAME }}."""
        text = scalar(node) or ""
        matrix_name = MATRIX_VALUE.match(text)
        if not EXPRESSION.search(text):
            return [(node, text)]
        if matrix_name is None:
            self.fault(node, "runs-on: %s is an expression this check cannot follow; "
                       "name the image or a matrix value" % text)
            return []
        values = matrix_values(job, matrix_name.group(1))
        if not values:
            self.fault(node, "runs-on: %s names no value of the job's matrix" % text)
        return values

    def check_uses(self, node):
        ref = scalar(node) or ""
        if ref.startswith("./"):
            return
        if ref not in self.versions.actions:
            self.fault(node, "uses: %s is not an action at a major release checked on %s (%s)"
                       % (ref, self.versions.date, self.versions.path))

    def shellcheck(self, node, shell):
        # The runner replaces ${{ }} before the shell sees the script: a word
        # of the same length stands in for it, so that columns still match.
        script = EXPRESSION.sub(lambda m: "_" * len(m.group(0)), node.value)
        result = subprocess.run(["shellcheck", "--shell=" + shell, "--format=gcc", "-"],
                                input=script, capture_output=True, text=True, check=False)
        if result.returncode not in (0, 1):
            self.fault(node, "shellcheck failed: %s" % result.stderr.strip())
            return
        # A block scalar (run: |) starts on the line after its indicator.
        first_line = node.start_mark.line + (1 if node.style in ("|", ">") else 0)
        for line in result.stdout.splitlines():
            found = re.match(r"^-:(\d+):\d+: (.*)$", line)
            if found:
                number = first_line + int(found.group(1))
                self.faults.append((number, "run: " + found.group(2)))


def value_of(mapping, key):
    if not isinstance(mapping, yaml.MappingNode):
        return None
    for key_node, value in mapping.value:
        if isinstance(key_node, yaml.ScalarNode) and key_node.value == key:
            return value
    return None


def scalar(node):
    return node.value if isinstance(node, yaml.ScalarNode) else None


def default_shell(node):
    return scalar(value_of(value_of(value_of(node, "defaults"), "run"), "shell"))


def matrix_values(job, name):
    """(node, value) of every value NAME takes in the job's matrix."""
    matrix = value_of(value_of(job, "strategy"), "matrix")
    values = []
    listed = value_of(matrix, name)
    for node in listed.value if isinstance(listed, yaml.SequenceNode) else []:
        if isinstance(node, yaml.ScalarNode):
            values.append((node, node.value))
    include = value_of(matrix, "include")
    for entry in include.value if isinstance(include, yaml.SequenceNode) else []:
        node = value_of(entry, name)
        if isinstance(node, yaml.ScalarNode):
            values.append((node, node.value))
    return values


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    folder, versions_path = sys.argv[1:]
    versions = CheckedVersions(versions_path)
    names = sorted(n for n in os.listdir(folder) if n.endswith((".yml", ".yaml")))
    if not names:
        sys.exit("no workflow files in %s" % folder)
    faults = 0
    for name in names:
        workflow = Workflow(os.path.join(folder, name), versions)
        workflow.check()
        for line, message in sorted(workflow.faults):
            print("%s:%d: %s" % (workflow.path, line, message))
        faults += len(workflow.faults)
    if faults:
        print("%d fault(s) in the workflows" % faults)
        return 1
    print("%d workflow file(s) checked: %s" % (len(names), ", ".join(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
