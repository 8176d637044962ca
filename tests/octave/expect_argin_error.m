function expect_argin_error (call, what)
  % Asserts that CALL (a function handle taking no arguments) fails with the
  % module's message "argin error" (Octave puts the function's name before
  % it) and assigns nothing.
  failed = false;
  try
    call ();
  catch err
    failed = true;
    if (isempty (strfind (err.message, "argin error")))
      error ("%s: failed with '%s' instead of 'argin error'", what, err.message);
    end
  end
  if (! failed)
    error ("%s: was accepted, expected 'argin error'", what);
  end
end
