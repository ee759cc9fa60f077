"""An independent dBase III reader and writer for the library tests.

  dbf_check.py read TABLE          one JSON line per record: [deleted, value, value, ...]
  dbf_check.py write TABLE         a new table with C, N, L and D fields and three rows, the middle
                                   one deleted
  dbf_check.py append TABLE FIELD=VALUE...   appends one row to an existing table
Texts are GBK in the files and UTF-8 on the command line and in the output.
"""
import datetime
import json
import sys
import warnings

warnings.simplefilter("ignore")
import dbf  # noqa: E402


def value_text(value):
    if value is None:
        return ""
    if isinstance(value, str):
        return value.rstrip("\x00 ")
    if isinstance(value, (datetime.date, dbf.Date)):
        return value.strftime("%Y%m%d") if value else ""
    return str(value)


def read(name):
    table = dbf.Table(name, codepage="cp936")
    table.open(dbf.READ_ONLY)
    for record in table:
        print(json.dumps([dbf.is_deleted(record)] + [value_text(v) for v in record]))
    table.close()


def write(name):
    table = dbf.Table(name, "NAME C(20); QTY N(8,2); OK L; WHEN D", dbf_type="db3", codepage="cp936")
    table.open(dbf.READ_WRITE)
    table.append(("张三", 12.5, True, datetime.date(2024, 1, 15)))
    table.append(("Gone", 1, False, datetime.date(2000, 2, 29)))
    table.append(("Li", -3, False, None))
    dbf.delete(table[1])
    table.close()


def append(name, pairs):
    table = dbf.Table(name, codepage="cp936")
    table.open(dbf.READ_WRITE)
    values = {}
    for pair in pairs:
        field, _, value = pair.partition("=")
        values[field.lower()] = value
    table.append(values)
    table.close()


if __name__ == "__main__":
    command = sys.argv[1]
    table_name = sys.argv[2] if len(sys.argv) > 2 else ""
    if command == "probe":
        pass
    elif command == "read":
        read(table_name)
    elif command == "write":
        write(table_name)
    elif command == "append":
        append(table_name, sys.argv[3:])
    else:
        sys.exit("unknown command " + command)
