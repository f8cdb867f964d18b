# Tests of forms and fields and the pop-up editor.
