/*
 * Opens the adult page once its gate is passed.
 */
#pragma once

/* Takes one command key per call. */
void adult_control();
