# Tests of the toolkit core: start-up, portals, colour schemes, item lists, menus, lists.
