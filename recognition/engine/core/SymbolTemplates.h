#pragma once

// Symbol and head templates from section 2 of the recognition model (tables in EngineTables.h).

// Stage 00: reads the header and both template tables; the tables are allocated only when absent
// (or when the model holds more records than the existing tables have room for).
void LoadSymbolTemplates();
void FreeSymbolTemplates();
int GetSymbolTemplateCount();
int GetHeadTemplateCount();
