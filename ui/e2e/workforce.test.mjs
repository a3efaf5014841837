// An owner sets up an organisation's workforce records through the real
// screens against a real server: a location found by the offline address
// search, a service type with required skills, a staff member with skills,
// availability, a pay rate and a mobile login, a client with a billing rate,
// and a bulk pay adjustment. A manager is then refused where the service
// refuses managers.

import assert from 'node:assert/strict'
import { before, describe, test } from 'node:test'
import { api, createOwner, createUser, expectVisible, journeyFixture, settle, sidebar, signInThroughUi } from './harness.mjs'

const fixture = journeyFixture()

describe('workforce records', () => {
  let owner
  before(async () => {
    owner = await createOwner(fixture.server, { orgName: 'Harbour Home Care' })
  })

  test('an owner adds a location, a service type, staff, a client and rates', () =>
    fixture.withPage(async (page) => {
      await signInThroughUi(page, owner)
      await page.goto('/settings')
      await expectVisible(page.getByRole('heading', { name: 'Settings', exact: true }))

      // Skills first: the service type and the staff member pick from them.
      for (const skill of ['First Aid', 'Manual Handling']) {
        await page.getByPlaceholder('Add skill…').fill(skill)
        await page.getByPlaceholder('Add skill…').press('Enter')
        await expectVisible(page.getByRole('button', { name: `Delete ${skill}` }))
      }

      // A location through the offline city search, in its own zone.
      await page.getByRole('button', { name: 'Add location', exact: true }).click()
      await page.getByPlaceholder('Location name…').fill('Thames Office')
      await page.getByPlaceholder('Search address (optional)').pressSequentially('London')
      const suggestion = page.getByRole('option').filter({ hasText: 'United Kingdom' })
      await expectVisible(suggestion)
      await suggestion.first().click()
      await expectVisible(page.getByText(/^Geofence centre set from this address \(51\.\d{5}, -0\.\d{5}\)$/))
      await page.getByLabel('Time zone of the new location').selectOption('Europe/London')
      await page.getByRole('button', { name: 'Save', exact: true }).click()
      await expectVisible(page.getByText('Thames Office', { exact: true }))

      // A service type that requires First Aid.
      await page.getByRole('button', { name: 'Add type', exact: true }).click()
      await page.getByPlaceholder('Service type name…').fill('Home Visit')
      await page.getByRole('button', { name: 'First Aid' }).first().click()
      await page.getByPlaceholder('Service type name…').press('Enter')
      await expectVisible(page.getByRole('button', { name: 'Edit Home Visit' }))

      // A staff member with a skill.
      await sidebar(page).getByRole('link', { name: 'Staff', exact: true }).click()
      await expectVisible(page.getByRole('heading', { name: 'Staff', exact: true }))
      await page.getByRole('button', { name: 'Add Staff', exact: true }).click()
      const editor = page.getByRole('dialog', { name: 'Add Staff' })
      await editor.getByLabel('Full name *').fill('Jane Carter')
      await editor.getByLabel('Email').fill('jane.carter@example.com')
      await editor.getByLabel('Employment type').selectOption('Part-time')
      await editor.getByRole('button', { name: /First Aid/ }).click()
      await editor.getByRole('button', { name: 'Add staff', exact: true }).click()
      const row = page.getByRole('row').filter({ hasText: 'Jane Carter' })
      await expectVisible(row)
      await expectVisible(row.getByText('First Aid'))
      await expectVisible(row.getByText('No login'))

      // Availability on Saturday only.
      await row.getByRole('button', { name: 'Set availability' }).click()
      const availability = page.getByRole('dialog', { name: 'Availability' })
      for (const day of ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday']) {
        await availability.getByRole('checkbox', { name: day }).uncheck()
      }
      await availability.getByRole('checkbox', { name: 'Saturday' }).check()
      await availability.getByRole('button', { name: 'Save availability' }).click()
      await availability.waitFor({ state: 'hidden' })

      // A pay rate from the editor.
      await row.getByRole('button', { name: 'Edit', exact: true }).click()
      const edit = page.getByRole('dialog', { name: 'Edit Staff' })
      await edit.getByLabel('Skill', { exact: true }).selectOption({ label: 'First Aid' })
      await edit.getByLabel('Rate', { exact: true }).fill('24.5')
      await edit.getByRole('button', { name: 'Save rate' }).click()
      await expectVisible(edit.getByText('$24.50'))
      await edit.getByRole('button', { name: 'Cancel' }).click()

      // A mobile login.
      await row.getByRole('button', { name: 'Set up mobile login' }).click()
      const login = page.getByRole('dialog', { name: 'Set Up Mobile Login' })
      assert.equal(await login.getByLabel('Email address').inputValue(), 'jane.carter@example.com')
      await login.getByLabel('Temporary password').fill('harbour1')
      await login.getByRole('button', { name: 'Create Login' }).click()
      await expectVisible(login.getByText('Login created — they can now sign in to the mobile app.'))
      await expectVisible(row.getByText('Has login'))

      // A client.
      await sidebar(page).getByRole('link', { name: 'Clients', exact: true }).click()
      await page.getByRole('button', { name: 'Add Client', exact: true }).click()
      const clientEditor = page.getByRole('dialog', { name: 'Add Client' })
      await clientEditor.getByLabel('Full name *').fill('Margaret Hill')
      await clientEditor.getByLabel('Address').fill('12 Harbour Road, Bristol')
      await clientEditor.getByRole('button', { name: 'Add client', exact: true }).click()
      await expectVisible(page.getByRole('row').filter({ hasText: 'Margaret Hill' }))

      // A billing rate for that client.
      await page.goto('/settings?tab=billingrates')
      await page.getByLabel('Service type').selectOption({ label: 'Home Visit' })
      await page.getByLabel('Client (optional)').selectOption({ label: 'Margaret Hill' })
      await page.getByLabel('Rate ($/hr)').fill('42')
      await page.getByRole('button', { name: 'Save rate' }).click()
      const billingRow = page.getByRole('row').filter({ hasText: 'Margaret Hill' })
      await expectVisible(billingRow.getByText('$42.00/hr'))

      // A bulk raise for First Aid.
      await page.getByRole('tab', { name: 'Pay rates' }).click()
      await page.getByLabel('Skill', { exact: true }).selectOption({ label: 'First Aid' })
      await page.getByLabel('Adjustment ($/hr)').fill('2.5')
      await page.getByRole('button', { name: 'Apply adjustment to all matching staff' }).click()
      await expectVisible(page.getByText('+$2.50 applied to 1 staff member', { exact: true }))
      await expectVisible(page.getByRole('row').filter({ hasText: 'Jane Carter' }).filter({ hasText: '$27.00/hr' }))
      await settle(page)
    }))

  test('the new mobile login signs in on the staff side', async () => {
    const reply = await api(fixture.server, 'POST', '/api/staff-app/login', {
      body: { email: 'jane.carter@example.com', password: 'harbour1' },
    })
    assert.equal(reply.status, 200, reply.text)
    assert.equal(reply.json.memberships[0].staff_name, 'Jane Carter')
  })

  test('a manager is refused where the service refuses managers', () =>
    fixture.withPage(async (page) => {
      const manager = await createUser(fixture.server, owner, { role: 'manager', fullName: 'Mina Manager' })
      await signInThroughUi(page, manager)
      await page.goto('/settings?tab=billingrates')
      await page.getByLabel('Service type').selectOption({ label: 'Home Visit' })
      await page.getByLabel('Rate ($/hr)').fill('40')
      await page.getByRole('button', { name: 'Save rate' }).click()
      await expectVisible(page.getByText('Your role does not have the permission "Manage settings".', { exact: true }))
      // Nothing was stored: the owner's rate is the only one.
      assert.equal(await page.getByRole('row').filter({ hasText: '$40.00/hr' }).count(), 0)

      // Staff records are the manager's to keep, so the same screens work for them.
      await sidebar(page).getByRole('link', { name: 'Staff', exact: true }).click()
      const row = page.getByRole('row').filter({ hasText: 'Jane Carter' })
      await expectVisible(row.getByRole('button', { name: 'Edit', exact: true }))
    }))
})
