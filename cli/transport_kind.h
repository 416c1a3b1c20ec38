#pragma once
// The wires an instrument can be reached over: what a profile lists and what a URL names.
enum class transport_kind { tcp, vxi11, usbtmc, serial };
