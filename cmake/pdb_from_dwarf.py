#!/usr/bin/env python3
"""Writes std32.pdb for a DLL linked by GCC and GNU ld, from the DWARF of its symbols file.

Microsoft's debuggers read CodeView from a PDB, not DWARF, and GNU ld writes a PDB that holds
publics only. This tool takes from the DWARF the functions of the library's own sources and
their line tables, has llvm-pdbutil yaml2pdb turn them into a PDB with the identity (GUID and
age) that the DLL's CodeView debug directory entry names, and adds what yaml2pdb leaves out and
a reader needs to turn an address into a function: the image's section headers, the section
map and the section contributions of the modules.

Usage: pdb_from_dwarf.py <dll> <symbols file> <source folder> <pdb> <llvm-dwarfdump>
                         <llvm-pdbutil> <llvm-cxxfilt>
"""
import bisect
import itertools
import os
import re
import struct
import subprocess
import sys
import tempfile
import uuid

IMAGE_SCN_MEM_EXECUTE = 0x20000000
IMAGE_SCN_MEM_READ = 0x40000000
IMAGE_SCN_MEM_WRITE = 0x80000000


class Image:
    """What the PE image says: its base, its section headers and its CodeView identity."""

    def __init__(self, path):
        with open(path, "rb") as file:
            data = file.read()
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit(f"{path} is not a PE image")
        machine, count, optional_size = struct.unpack_from("<HH12xH", data, pe + 4)
        self.is_64 = machine == 0x8664
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic == 0x20B:
            self.base = struct.unpack_from("<Q", data, optional + 24)[0]
            directories = optional + 112
        else:
            self.base = struct.unpack_from("<I", data, optional + 28)[0]
            directories = optional + 96
        headers = optional + optional_size
        self.section_headers = data[headers:headers + 40 * count]
        self.sections = []
        for header in range(headers, headers + 40 * count, 40):
            name, size, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, header)
            flags = struct.unpack_from("<I", data, header + 36)[0]
            self.sections.append((name.rstrip(b"\0").decode(), rva, size or raw_size, raw, flags))
        debug_rva, debug_size = struct.unpack_from("<II", data, directories + 8 * 6)
        self.guid, self.age = self._codeview(data, debug_rva, debug_size, path)

    def _file_offset(self, rva):
        for _, start, size, raw, _ in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise SystemExit(f"RVA {rva:#x} lies in no section")

    def _codeview(self, data, rva, size, path):
        offset = self._file_offset(rva) if size else 0
        for entry in range(offset, offset + size, 28):
            kind, _, _, raw = struct.unpack_from("<12xIIII", data, entry)
            if kind == 2 and data[raw:raw + 4] == b"RSDS":
                guid = uuid.UUID(bytes_le=data[raw + 4:raw + 20])
                age = struct.unpack_from("<I", data, raw + 20)[0]
                return guid, age
        raise SystemExit(f"{path} has no CodeView debug directory entry")

    def section_offset(self, address):
        """Section number (from 1) and offset within it of a virtual address."""
        rva = address - self.base
        for number, (_, start, size, _, _) in enumerate(self.sections, 1):
            if start <= rva < start + size:
                return number, rva - start
        return None


def dwarfdump(tool, what, path):
    return subprocess.run([tool, what, path], check=True, capture_output=True,
                          text=True).stdout.splitlines()


ATTRIBUTE = re.compile(r"^\s+(DW_AT_\w+)\s+\((.*)\)$")
DIE = re.compile(r"^(0x[0-9a-f]+):\s+(DW_TAG_\w+)")
RANGE = re.compile(r"\[(0x[0-9a-f]+), (0x[0-9a-f]+)\)")


def read_dies(lines):
    """The DIEs of the compile units as dicts, attribute values as dwarfdump prints them."""
    dies, die, attribute = [], None, None
    for line in lines:
        match = DIE.match(line)
        if match:
            die = {"offset": int(match.group(1), 16), "tag": match.group(2), "ranges": []}
            dies.append(die)
            attribute = None
            continue
        if die is None:
            continue
        # A list of ranges continues over the lines that follow its attribute's.
        match = ATTRIBUTE.match(line) or re.match(r"^\s+(DW_AT_ranges)\s+\((.*)$", line)
        if match:
            attribute = match.group(1)
            die[attribute] = match.group(2)
        if attribute == "DW_AT_ranges":
            die["ranges"] += [(int(a, 16), int(b, 16)) for a, b in RANGE.findall(line)]
    return dies


def quoted(value):
    match = re.search(r'"(.*)"', value or "")
    return match.group(1) if match else None


def reference(value):
    match = re.match(r"(0x[0-9a-f]+)", value or "")
    return int(match.group(1), 16) if match else None


def functions_of(dies, source):
    """(unit, name, linkage name, external, start, end) of each function of the library's own
    units; a unit is one whose main file lies in the source folder."""
    by_offset = {die["offset"]: die for die in dies}

    def attribute(die, name):
        # An out-of-line copy of a function takes its name and linkage from the declaration
        # or the abstract instance it refers to.
        seen = set()
        while die is not None and die["offset"] not in seen:
            seen.add(die["offset"])
            if name in die:
                return die[name]
            origin = die.get("DW_AT_specification") or die.get("DW_AT_abstract_origin")
            die = by_offset.get(reference(origin))
        return None

    functions, unit = [], None
    for die in dies:
        if die["tag"] == "DW_TAG_compile_unit":
            name = quoted(die.get("DW_AT_name")) or ""
            folder = quoted(die.get("DW_AT_comp_dir")) or ""
            path = os.path.normpath(os.path.join(folder, name))
            unit = path if path.startswith(source + os.sep) else None
            continue
        if unit is None or die["tag"] != "DW_TAG_subprogram":
            continue
        if "DW_AT_low_pc" in die and "DW_AT_high_pc" in die:
            ranges = [(reference(die["DW_AT_low_pc"]), reference(die["DW_AT_high_pc"]))]
        else:
            ranges = die["ranges"]
        if not ranges:
            continue
        linkage = quoted(attribute(die, "DW_AT_linkage_name"))
        name = quoted(attribute(die, "DW_AT_name")) or linkage
        external = attribute(die, "DW_AT_external") == "true"
        for start, end in ranges:
            if end > start:
                functions.append((unit, name, linkage, external, start, end))
    return functions


def read_lines(lines):
    """The rows of all line tables: (address, file path, line), in address order; an address
    given several rows keeps its last, as DWARF readers take it."""
    rows, folders, files, names = {}, {}, {}, {}
    current = None
    for line in lines:
        if line.startswith("debug_line["):
            folders, files, names, current = {}, {}, {}, None
            continue
        match = re.match(r'include_directories\[\s*(\d+)\] = "(.*)"', line)
        if match:
            folders[int(match.group(1))] = match.group(2)
            continue
        match = re.match(r"file_names\[\s*(\d+)\]:", line)
        if match:
            current = int(match.group(1))
            continue
        match = re.match(r'\s+name: "(.*)"', line)
        if match and current is not None:
            names[current] = match.group(1)
            continue
        match = re.match(r"\s+dir_index: (\d+)", line)
        if match and current is not None:
            folder = folders.get(int(match.group(1)), "")
            if not os.path.isabs(folder):
                folder = os.path.join(folders.get(0, ""), folder)
            files[current] = os.path.normpath(os.path.join(folder, names[current]))
            continue
        match = re.match(r"0x([0-9a-f]+)\s+(\d+)\s+\d+\s+(\d+)\s.*?(end_sequence)?$", line)
        if match:
            address, number = int(match.group(1), 16), int(match.group(2))
            if match.group(4):
                rows.setdefault(address, None)
            else:
                rows[address] = (files.get(int(match.group(3))), number)
    return sorted(rows.items())


def demangle(tool, names):
    if not names:
        return {}
    result = subprocess.run([tool], input="\n".join(names), check=True, capture_output=True,
                            text=True).stdout.splitlines()
    return dict(zip(names, result))


def yaml_string(text):
    return "'" + text.replace("'", "''") + "'"


def module_yaml(unit, procedures):
    """One module of the DBI stream: a procedure record and a line table per function."""
    files = sorted({path for *_, rows in procedures for _, path, _ in rows})
    out = [f"    - Module: {yaml_string(unit)}", f"      ObjFile: {yaml_string(unit)}",
           "      SourceFiles:"]
    out += [f"        - {yaml_string(path)}" for path in files]
    out.append("      Subsections:")
    for _, _, section, offset, size, rows in procedures:
        out += lines_yaml(section, offset + size, rows)
    out += ["        - !FileChecksums", "          Checksums:"]
    for path in files:
        out += [f"            - FileName: {yaml_string(path)}", "              Kind: None",
                "              Checksum: ''"]
    out += ["      Modi:", "        Signature: 4", "        Records:",
            "          - Kind: S_OBJNAME", "            ObjNameSym:",
            "              Signature: 0", f"              ObjectName: {yaml_string(unit)}"]
    # Each procedure record names the offset of its S_END within the module's symbols, which
    # start after the 4-byte signature.
    position = 4 + record_size(4 + len(unit.encode()) + 1)
    for name, external, section, offset, size, _ in procedures:
        proc = record_size(35 + len(name.encode()) + 1)
        out += [f"          - Kind: {'S_GPROC32' if external else 'S_LPROC32'}",
                "            ProcSym:", "              PtrParent: 0",
                f"              PtrEnd: {position + proc}", "              PtrNext: 0",
                f"              CodeSize: {size}", "              DbgStart: 0",
                f"              DbgEnd: {size}", "              FunctionType: 0",
                f"              Offset: {offset}", f"              Segment: {section}",
                "              Flags: [ ]", f"              DisplayName: {yaml_string(name)}",
                "          - Kind: S_END", "            ScopeEndSym: {}"]
        position += proc + 4
    return out


def lines_yaml(section, end, rows):
    """The line tables of a function: one per run of rows from one file (inlined code brings
    rows from headers), each covering its run's addresses, since readers look a line up in
    the table whose range holds the address."""
    runs = [list(run) for _, run in itertools.groupby(rows, key=lambda row: row[1])]
    out = []
    for index, run in enumerate(runs):
        start = run[0][0]
        stop = runs[index + 1][0][0] if index + 1 < len(runs) else end
        out += ["        - !Lines", f"          CodeSize: {stop - start}", "          Flags: [ ]",
                f"          RelocOffset: {start}", f"          RelocSegment: {section}",
                "          Blocks:", f"            - FileName: {yaml_string(run[0][1])}",
                "              Lines:"]
        for offset, _, number in run:
            out += [f"                - Offset: {offset - start}",
                    f"                  LineStart: {number}",
                    "                  IsStatement: true", "                  EndDelta: 0"]
        out.append("              Columns: [ ]")
    return out


def record_size(payload):
    """The size of a symbol record: its length and kind, the payload, padded to 4 bytes."""
    return (4 + payload + 3) // 4 * 4


def procedures_of(functions, rows, image, names):
    """Per unit, the functions with their section, offset, size and line rows; a function
    that lies outside the image's sections is left out."""
    addresses = [address for address, _ in rows]
    units = {}
    for unit, name, linkage, external, start, end in functions:
        place = image.section_offset(start)
        if place is None:
            continue
        first = bisect.bisect_right(addresses, start) - 1
        function_rows = []
        for index in range(max(first, 0), len(rows)):
            address, row = rows[index]
            if address >= end:
                break
            if row is None or row[0] is None or row[1] == 0:
                continue
            address = max(address, start)
            if function_rows and function_rows[-1][1:] == row:
                continue
            if function_rows and function_rows[-1][0] == address:
                function_rows.pop()
            function_rows.append((address,) + row)
        display = names.get(linkage, name) if linkage else name
        section, offset = place
        units.setdefault(unit, []).append(
            (display, external, section, offset, end - start,
             [(offset + address - start, path, number)
              for address, path, number in function_rows]))
    for procedures in units.values():
        procedures.sort(key=lambda procedure: (procedure[2], procedure[3]))
    return units


def pdb_yaml(image, units):
    machine = "Amd64" if image.is_64 else "x86"
    out = ["---", "PdbStream:", f"  Age: {image.age}",
           f"  Guid: '{{{str(image.guid).upper()}}}'", "  Signature: 0",
           "  Features: [ VC140 ]", "  Version: VC70", "DbiStream:", "  VerHeader: V70",
           f"  Age: {image.age}", "  BuildNumber: 36363", "  PdbDllVersion: 0",
           "  PdbDllRbld: 0", "  Flags: 0", f"  MachineType: {machine}", "  Modules:"]
    for unit in sorted(units):
        out += module_yaml(unit, units[unit])
    out += ["TpiStream:", "  Version: VC80", "  Records: [ ]", "IpiStream:", "  Version: VC80",
            "  Records: [ ]", "..."]
    return "\n".join(out) + "\n"


class Msf:
    """The multi-stream file that holds a PDB's streams."""
    MAGIC = b"Microsoft C/C++ MSF 7.00\r\n\x1aDS\0\0\0"

    def __init__(self, data):
        if data[:32] != self.MAGIC:
            raise SystemExit("llvm-pdbutil wrote no MSF file")
        self.block_size, _, _, directory_bytes, _, map_block = struct.unpack_from("<6I", data, 32)
        size = self.block_size
        count = (directory_bytes + size - 1) // size
        directory_blocks = struct.unpack_from(f"<{count}I", data, map_block * size)
        directory = b"".join(data[block * size:(block + 1) * size] for block in directory_blocks)
        streams = struct.unpack_from("<I", directory)[0]
        sizes = struct.unpack_from(f"<{streams}I", directory, 4)
        position = 4 + 4 * streams
        self.streams = []
        for length in sizes:
            if length == 0xFFFFFFFF:
                self.streams.append(None)
                continue
            blocks = (length + size - 1) // size
            numbers = struct.unpack_from(f"<{blocks}I", directory, position)
            position += 4 * blocks
            content = b"".join(data[block * size:(block + 1) * size] for block in numbers)
            self.streams.append(content[:length])

    def write(self):
        """The file, laid out afresh: superblock, free block map, streams, directory."""
        size = self.block_size
        blocks, next_block = [b""] * 3, 3

        def allocate(content):
            nonlocal next_block
            numbers = []
            for start in range(0, len(content), size):
                # Blocks 1 and 2 of every interval of the block size belong to the free map.
                while next_block % size in (1, 2):
                    blocks.append(b"")
                    next_block += 1
                blocks.append(content[start:start + size])
                numbers.append(next_block)
                next_block += 1
            return numbers

        lists = [allocate(stream or b"") for stream in self.streams]
        directory = struct.pack("<I", len(self.streams))
        directory += b"".join(struct.pack("<I", 0xFFFFFFFF if stream is None else len(stream))
                              for stream in self.streams)
        directory += b"".join(struct.pack(f"<{len(numbers)}I", *numbers) for numbers in lists)
        directory_blocks = allocate(directory)
        map_block = allocate(struct.pack(f"<{len(directory_blocks)}I", *directory_blocks))[0]
        total = len(blocks)
        # Every block is in use; the map's bit for a block is set when it is free. The map runs
        # on over the first block of the free map pair of each interval, the second stays free.
        free_map = b"\0" * (total // 8) + bytes([0xFF << total % 8 & 0xFF])
        free_map = free_map.ljust((total + size - 1) // size * size, b"\xff")
        for index, interval in enumerate(range(0, total, size)):
            for number, content in ((interval + 1, free_map[index * size:(index + 1) * size]),
                                    (interval + 2, b"\xff" * size)):
                if number < total:
                    blocks[number] = content
        blocks[0] = self.MAGIC + struct.pack("<6I", size, 1, total, len(directory), 0, map_block)
        return b"".join(block.ljust(size, b"\0") for block in blocks)


DBI_STREAM = 3
SECTION_HEADER_SLOT = 5
DEBUG_HEADER_SLOTS = 11


def add_sections(msf, image, units):
    """Adds the section headers, the section map and the section contributions to the DBI
    stream, which a reader needs to map an address to a section offset and a module."""
    dbi = msf.streams[DBI_STREAM]
    header = bytearray(dbi[:64])
    # The substreams follow the header in the order of their sizes in it: modules, section
    # contributions, section map, source files, type servers, EC, then the debug header.
    modules, contributions, section_map, source_info, type_server = struct.unpack_from(
        "<5i", header, 24)
    debug_header_size, ec_size = struct.unpack_from("<ii", header, 48)
    position = 64
    module_info = dbi[position:position + modules]
    position += modules + contributions + section_map
    file_info = dbi[position:position + source_info]
    position += source_info
    type_server_map = dbi[position:position + type_server]
    position += type_server
    ec = dbi[position:position + ec_size]
    position += ec_size
    debug_header = list(struct.unpack_from(f"<{debug_header_size // 2}H", dbi, position))
    debug_header += [0xFFFF] * (DEBUG_HEADER_SLOTS - len(debug_header))

    msf.streams.append(image.section_headers)
    debug_header[SECTION_HEADER_SLOT] = len(msf.streams) - 1

    text_flags = {number: flags for number, (*_, flags) in enumerate(image.sections, 1)}
    contributions = sorted(
        (section, offset, size, index)
        for index, unit in enumerate(sorted(units))
        for _, _, section, offset, size, _ in units[unit])
    contribution_data = struct.pack("<I", 0xEFFE0000 + 19970605) + b"".join(
        struct.pack("<HHiiIHHII", section, 0, offset, size, text_flags[section], index, 0, 0, 0)
        for section, offset, size, index in contributions)

    count = len(image.sections) + 1
    section_map = struct.pack("<HH", count, count)
    for number, (_, _, length, _, flags) in enumerate(image.sections, 1):
        map_flags = 0x108  # a selector with a 32-bit address
        map_flags |= 1 if flags & IMAGE_SCN_MEM_READ else 0
        map_flags |= 2 if flags & IMAGE_SCN_MEM_WRITE else 0
        map_flags |= 4 if flags & IMAGE_SCN_MEM_EXECUTE else 0
        section_map += struct.pack("<HHHHHHII", map_flags, 0, 0, number, 0xFFFF, 0xFFFF, 0,
                                   length)
    section_map += struct.pack("<HHHHHHII", 0x208, 0, 0, count, 0xFFFF, 0xFFFF, 0, 0xFFFFFFFF)

    debug_data = struct.pack(f"<{DEBUG_HEADER_SLOTS}H", *debug_header)
    struct.pack_into("<iii", header, 28, len(contribution_data), len(section_map), source_info)
    struct.pack_into("<ii", header, 48, len(debug_data), len(ec))
    msf.streams[DBI_STREAM] = (bytes(header) + module_info + contribution_data + section_map +
                               file_info + type_server_map + ec + debug_data)


def main(arguments):
    if len(arguments) != 7:
        raise SystemExit(__doc__)
    dll, symbols, source, pdb, dwarfdump_tool, pdbutil, cxxfilt = arguments
    image = Image(dll)
    functions = functions_of(read_dies(dwarfdump(dwarfdump_tool, "--debug-info", symbols)),
                             os.path.normpath(source))
    rows = read_lines(dwarfdump(dwarfdump_tool, "--debug-line", symbols))
    names = demangle(cxxfilt, sorted({f[2] for f in functions if f[2]}))
    units = procedures_of(functions, rows, image, names)
    if not units:
        raise SystemExit(f"{symbols} holds no function of the sources in {source}")
    with tempfile.TemporaryDirectory() as scratch:
        description = os.path.join(scratch, "pdb.yaml")
        raw = os.path.join(scratch, "raw.pdb")
        with open(description, "w") as file:
            file.write(pdb_yaml(image, units))
        subprocess.run([pdbutil, "yaml2pdb", f"-pdb={raw}", description], check=True)
        with open(raw, "rb") as file:
            msf = Msf(file.read())
    add_sections(msf, image, units)
    with open(pdb + ".tmp", "wb") as file:
        file.write(msf.write())
    os.replace(pdb + ".tmp", pdb)


if __name__ == "__main__":
    main(sys.argv[1:])
