#pragma once

// Makes a wx assertion a test failure, never a dialog.
void installWxTestAssertHandler();
