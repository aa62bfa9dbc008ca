#pragma once

namespace server {

class MethodTable;

// Fills in the implementations of the catalogue methods: one call of MethodTable::implement
// per method. Defined next to the method implementations (Methods.cpp); the server calls it
// once at start, before it listens.
void registerMethods(MethodTable &table);

}  // namespace server
