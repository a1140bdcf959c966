#pragma once
// Content check of the core services' data files: the game and camera tuning assets and the object
// pool's template descriptions, read from the current asset roots (platform::Assets). For
// `zorvo --check-data`, which reports what lands in `issues`.

namespace zorvo
{
class DataIssueLog;

// Loads every core data file once and reports each problem; returns the number of files read.
int CheckCoreServicesData(DataIssueLog& issues);
} // namespace zorvo
