#pragma once
// liblxi's session table is set up once per process, by whichever of the VXI-11 transport and
// the search uses it first: a second lxi_init() would forget the open links.
void initialise_liblxi();
